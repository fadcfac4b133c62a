// Cost of the look-ahead per move: the incremental planner (push, plan the front, pop) and
// planning the whole window afresh for every move, on a path of turns and on short collinear
// moves within the braking distance (the planner's worst case). The time per iteration is
// the time per move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "planner/look_ahead.h"

namespace {

using vorlath::kLookAheadMoves;
using vorlath::LookAheadMove;
using vorlath::LookAheadPlanner;

// Path kinds: 0 turns of 150 degrees between 0.2 mm moves, 1 collinear 0.001 mm moves.
std::vector<LookAheadMove> path(int kind) {
    std::vector<LookAheadMove> moves(4096);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        LookAheadMove& m = moves[i];
        const double angle =
            kind == 0 ? static_cast<double>(i) * 150.0 * std::numbers::pi / 180 : 0.0;
        m.lengthMm = kind == 0 ? 0.2 : 0.001;
        m.dirX = std::cos(angle);
        m.dirY = std::sin(angle);
        m.maxSpeed = 50;
        m.startSpeed = 1.5;
        m.accel = 300;
        m.ramped = true;
    }
    return moves;
}

void BM_IncrementalPlanner(benchmark::State& bench) {
    const std::vector<LookAheadMove> moves = path(static_cast<int>(bench.range(0)));
    LookAheadPlanner planner;
    std::size_t i = 0;
    double entry = 0.0;
    for (auto _ : bench) {
        planner.push(moves[i++ % moves.size()], 0);
        if (planner.frontPlanned()) {
            entry = planner.frontExitSpeed(entry);
            planner.popFront();
        }
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_IncrementalPlanner)->Arg(0)->Arg(1);

// The window of the running move and the kLookAheadMoves after it, planned whole per move.
void BM_WholeWindowPerMove(benchmark::State& bench) {
    const std::vector<LookAheadMove> moves = path(static_cast<int>(bench.range(0)));
    std::vector<LookAheadMove> window(kLookAheadMoves + 1);
    std::size_t i = 0;
    double entry = 0.0;
    for (auto _ : bench) {
        for (LookAheadMove& m : window) m = moves[i++ % moves.size()];
        i -= kLookAheadMoves;
        vorlath::planLookAhead(window, entry);
        entry = window.front().exitSpeed;
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_WholeWindowPerMove)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
