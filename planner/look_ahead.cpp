// Backward and forward passes over junctions: whole chains, and the incremental window.
#include "planner/look_ahead.h"

#include <algorithm>
#include <cmath>

namespace vorlath {

namespace {

// The path over which a move may change speed: its length less the ticks its profile holds
// at the start speed, at an entry and an exit that are at it (Trapezoid's holds).
double rampLength(const LookAheadMove& m, double entry, double exit) {
    double held = 0.0;
    if (holdsStartRate(entry, m.startSpeed)) held += Trapezoid::kStartHoldTicks;
    if (holdsStartRate(exit, m.startSpeed)) held += Trapezoid::kEndHoldTicks;
    return std::max(0.0, m.lengthMm - held * m.tickMm);
}

// The most `next` can start at and still leave at its own planned exit.
double reachableFrom(const LookAheadMove& next) {
    const double length = rampLength(next, next.maxSpeed, next.exitSpeed);
    return std::sqrt(next.exitSpeed * next.exitSpeed + 2.0 * next.accel * length);
}

// What `m` can leave at when entered at `entry`, within its backward exit.
double forwardExit(const LookAheadMove& m, double entry) {
    if (!m.ramped) return m.exitSpeed;
    entry = std::max(entry, m.startSpeed);  // a motor jumps to its start speed anyway
    const double length = rampLength(m, entry, m.exitSpeed);
    return std::min(m.exitSpeed, std::sqrt(entry * entry + 2.0 * m.accel * length));
}

// Room for the window and the move pushed before the front is popped.
constexpr std::size_t kFirstRingSize = 128;
static_assert(kFirstRingSize > kLookAheadMoves + 1);

}  // namespace

void planLookAhead(std::span<LookAheadMove> moves, double entrySpeed) {
    if (moves.empty()) return;
    // Backward: the most each move may leave at so that everything after it can still slow
    // down to its start speed where the chain ends.
    for (std::size_t i = moves.size(); i-- > 0;) {
        LookAheadMove& m = moves[i];
        if (i + 1 == moves.size() || !chainsInto(m, moves[i + 1])) {
            m.exitSpeed = m.startSpeed;
            continue;
        }
        const LookAheadMove& next = moves[i + 1];
        m.exitSpeed = std::min(junctionSpeed(m, next), reachableFrom(next));
    }
    // Forward: from the entry, each exit is cut to what its move can accelerate to.
    double entry = entrySpeed;
    for (LookAheadMove& m : moves) {
        m.exitSpeed = forwardExit(m, entry);
        entry = m.exitSpeed;
    }
}

LookAheadPlanner::LookAheadPlanner() : ring_(kFirstRingSize) {}

void LookAheadPlanner::grow() {
    std::vector<Block> bigger(ring_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = block(i);
    ring_ = std::move(bigger);
    head_ = 0;
}

void LookAheadPlanner::push(const LookAheadMove& move, int64_t tag) {
    if (count_ == ring_.size()) grow();
    Block& added = block(count_);
    added.move = move;
    added.move.exitSpeed = move.startSpeed;  // the newest move ends the chain
    added.chained = false;
    added.junctionSpeed = 0.0;
    added.tag = tag;
    ++count_;
    ++exitsComputed_;
    if (count_ == 1) return;

    Block& last = block(count_ - 2);
    last.chained = chainsInto(last.move, move);
    if (last.chained) last.junctionSpeed = junctionSpeed(last.move, move);
    // Backward from the move before the new one, while exits change.
    for (std::size_t i = count_ - 1; i-- > 0;) {
        Block& b = block(i);
        if (!b.chained) break;  // ends at its start speed whatever follows
        const double exit = std::min(b.junctionSpeed, reachableFrom(block(i + 1).move));
        ++exitsComputed_;
        if (exit == b.move.exitSpeed) break;
        b.move.exitSpeed = exit;
    }
}

double LookAheadPlanner::frontExitSpeed(double entrySpeed) const {
    return forwardExit(block(0).move, entrySpeed);
}

void LookAheadPlanner::popFront() {
    head_ = (head_ + 1) & (ring_.size() - 1);
    --count_;
}

}  // namespace vorlath
