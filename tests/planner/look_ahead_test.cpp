// The look-ahead: the junction rule, the plan of a whole chain, and the incremental planner
// against it over sliding windows.
#include "planner/look_ahead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace vorlath {
namespace {

LookAheadMove segment(double angleDeg, double length, double accel = 100, double start = 0,
                      double max = 50) {
    LookAheadMove m;
    m.lengthMm = length;
    m.dirX = std::cos(angleDeg * std::numbers::pi / 180);
    m.dirY = std::sin(angleDeg * std::numbers::pi / 180);
    m.maxSpeed = max;
    m.startSpeed = start;
    m.accel = accel;
    m.ramped = true;
    m.shareX = std::fabs(m.dirX) / (std::fabs(m.dirX) + std::fabs(m.dirY));
    m.shareY = 1.0 - m.shareX;
    return m;
}

TEST(JunctionSpeed, FollowsTheDeviationRuleOverATableOfTurns) {
    // v^2 = a * 0.01 * s / (1 - s), s = sin(theta / 2), theta between the reversed incoming
    // direction and the outgoing one; a = 100 mm/s^2. Moves of 1 mm: the curvature limit
    // (v^2 = a * 1 / turn) lies above.
    struct Case {
        double turnDeg;  // how far the path turns
        double speed;
    } cases[] = {
        {0, 50},                                    // straight on: the lower maximum
        {45, std::sqrt(0.92387953 / 0.07612047)},   // theta 135
        {90, std::sqrt(0.70710678 / 0.29289322)},   // theta 90
        {135, std::sqrt(0.38268343 / 0.61731657)},  // theta 45
        {180, 0},                                   // a reversal
    };
    // Without the axes' shares of the ticks: the rule for an axis that stops or reverses
    // (below) left out.
    const auto bare = [](LookAheadMove m) {
        m.shareX = m.shareY = 0.0;
        return m;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnDeg);
        EXPECT_NEAR(junctionSpeed(bare(segment(0, 1)), bare(segment(c.turnDeg, 1))), c.speed, 1e-6);
    }
    // Never below the start speeds, never above either maximum.
    EXPECT_NEAR(junctionSpeed(segment(0, 1, 100, 5), segment(180, 1, 100, 8)), 5, 1e-12);
    EXPECT_NEAR(junctionSpeed(bare(segment(0, 1, 100, 0, 20)), bare(segment(1, 1, 100, 0, 30))), 20,
                1e-12);
}

// Short moves that turn a little each (a circle of chords) join at the speed whose
// centripetal acceleration on their circle is the acceleration: v^2 = a * chord / turn, the
// shorter chord; junction deviation alone would let them run at the feed.
TEST(JunctionSpeed, ShortChordsAreLimitedByTheirCurvature) {
    const double turn = 3.6 * std::numbers::pi / 180;
    for (double chord : {0.01, 0.05, 0.2}) {
        SCOPED_TRACE(chord);
        EXPECT_NEAR(junctionSpeed(segment(10, chord, 300, 1), segment(13.6, chord * 2, 300, 1)),
                    std::min(50.0, std::sqrt(300 * chord / turn)), 1e-9);
    }
}

// Where an axis changes direction it stops and starts again: the junction is at the start
// speed when that axis makes a third of the ticks or more on either side, and at most the
// start speed times (1/share - 2) when it makes fewer (it steps that rarely near the turn).
TEST(JunctionSpeed, AnAxisThatReversesLimitsTheJunctionByItsShare) {
    // A zigzag at 45 degrees: Y makes half the ticks each side.
    EXPECT_NEAR(junctionSpeed(segment(45, 5, 10000, 2), segment(-45, 5, 10000, 2)), 2, 1e-12);
    // Y makes 1/21 of the ticks before and after: 19 times the start speed, below the
    // deviation rule's speed at this slight turn.
    const double angle = std::atan(0.05) * 180 / std::numbers::pi;
    LookAheadMove up = segment(angle, 10, 20000, 0.1), down = segment(-angle, 10, 20000, 0.1);
    up.shareY = down.shareY = 1.0 / 21;
    EXPECT_NEAR(junctionSpeed(up, down), 0.1 * 19, 1e-9);
    // An axis that starts or stops at a corner stops the path as well (a corner from X to
    // Y), one that moves on neither side does not.
    LookAheadMove alongX = segment(0, 5, 10000, 2), alongY = segment(0, 5, 10000, 2);
    alongY.dirX = 0.0, alongY.dirY = 1.0, alongY.shareX = 0.0, alongY.shareY = 1.0;
    EXPECT_NEAR(junctionSpeed(alongX, alongY), 2, 1e-12);
    LookAheadMove slightly = segment(5, 5, 10000, 2);
    slightly.shareY = 0.01;
    EXPECT_GT(junctionSpeed(alongX, slightly), 50 - 1e-9);
}

TEST(LookAhead, ACircleOfShortChordsRunsAtItsCurvatureLimitAndEndsAtTheStartSpeed) {
    // 1000 chords of a 1.6 mm radius circle (about 0.01 mm each) at 20 mm/s, 200 mm/s^2.
    std::vector<LookAheadMove> chords;
    for (int i = 0; i < 1000; ++i) {
        chords.push_back(segment(i * 0.36 + 90, 2 * std::numbers::pi * 1.6 / 1000, 200, 1, 20));
    }
    planLookAhead(chords, 0);
    EXPECT_NEAR(chords.back().exitSpeed, 1, 1e-12);
    // At the curvature limit (v^2 = a * radius), below the feed; where X reverses at the
    // bottom of the circle its share of the ticks is too small to slow the path.
    const double chord = chords[0].lengthMm, turn = 0.36 * std::numbers::pi / 180;
    EXPECT_NEAR(chords[500].exitSpeed, std::sqrt(200 * chord / turn), 1e-9);
    EXPECT_NEAR(chords[250].exitSpeed, std::sqrt(200 * chord / turn), 1e-9);
    // Every exit is reachable from the one before and can slow to the one after.
    double entry = 1;
    for (const LookAheadMove& m : chords) {
        EXPECT_LE(m.exitSpeed * m.exitSpeed, entry * entry + 2 * m.accel * m.lengthMm + 1e-9);
        EXPECT_LE(entry * entry, m.exitSpeed * m.exitSpeed + 2 * m.accel * m.lengthMm + 1e-9);
        entry = m.exitSpeed;
    }
    // A move with a Z part, or one without ramps, ends the chain at its start speed.
    std::vector<LookAheadMove> broken{segment(0, 5, 100, 2), segment(0, 5, 100, 2),
                                      segment(0, 5, 100, 2)};
    broken[0].endsAtStart = true;
    broken[2].ramped = false;
    planLookAhead(broken, 0);
    EXPECT_EQ(broken[0].exitSpeed, 2);
    EXPECT_EQ(broken[1].exitSpeed, 2);
}

// Feeds `moves` to the planner as a caller does (the front is planned once kLookAheadMoves
// moves follow it, or at the end of the chain) and checks every front's exit against
// planLookAhead over the same window, bit for bit, from a varying entry speed.
void expectIncrementalEqualsWhole(const std::vector<LookAheadMove>& moves) {
    LookAheadPlanner planner;
    std::vector<LookAheadMove> window;  // what the planner holds, front first
    double entry = 0.0;
    std::size_t planned = 0;
    const auto planFront = [&] {
        std::vector<LookAheadMove> whole = window;
        planLookAhead(whole, entry);
        const double exit = planner.frontExitSpeed(entry);
        ASSERT_EQ(exit, whole.front().exitSpeed) << "move " << planned;
        ASSERT_EQ(planner.frontTag(), static_cast<int64_t>(planned));
        planner.popFront();
        window.erase(window.begin());
        entry = planned % 7 == 3 ? 0.0 : exit;  // now and then a move ends short
        ++planned;
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        planner.push(moves[i], static_cast<int64_t>(i));
        window.push_back(moves[i]);
        if (planner.frontPlanned()) planFront();
    }
    while (!planner.empty()) planFront();
    EXPECT_EQ(planned, moves.size());
}

// Random turns, lengths and limits, with moves that break the chain (a Z part, no ramp) and
// runs of short collinear moves whose exits all rise as the window slides.
TEST(LookAheadPlanner, EqualsTheWholeChainPlanOverEveryWindow) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<LookAheadMove> moves;
    double angle = 0.0;
    for (int i = 0; i < 3000; ++i) {
        const bool collinearRun = (i / 200) % 3 == 1;
        if (!collinearRun) angle += (unit(random) - 0.5) * 240.0;
        LookAheadMove m = segment(angle, collinearRun ? 0.01 : 0.05 + unit(random),
                                  collinearRun ? 300 : 50 + 400 * unit(random),
                                  unit(random) < 0.2 ? 0.0 : 1.5, 10 + 40 * unit(random));
        m.endsAtStart = unit(random) < 0.02;
        m.ramped = unit(random) > 0.01;
        moves.push_back(m);
    }
    expectIncrementalEqualsWhole(moves);

    // A caller that pushes further ahead than the window gets the plan of all it pushed.
    LookAheadPlanner planner;
    std::vector<LookAheadMove> whole(moves.begin(), moves.begin() + 300);
    for (const LookAheadMove& m : whole) planner.push(m, 0);
    ASSERT_EQ(planner.size(), 300);
    for (std::size_t i = 0; i < 300; ++i, planner.popFront()) {
        std::vector<LookAheadMove> rest(whole.begin() + static_cast<std::ptrdiff_t>(i),
                                        whole.end());
        planLookAhead(rest, 2.0);
        ASSERT_EQ(planner.frontExitSpeed(2.0), rest.front().exitSpeed) << i;
    }
}

// The backward pass computes only the exits that change: a few per move on a path of sharp
// turns (each exit held by its junction), the moves within the braking distance from full
// speed where junctions allow it (50 mm/s at 300 mm/s^2: 4.2 mm, 8.3 moves of 0.5 mm), never
// more than the window.
TEST(LookAheadPlanner, WorkPerMoveIsTheExitsThatChange) {
    struct Case {
        const char* name;
        double turnDeg, lengthMm;
        double mostExitsPerMove;
    } cases[] = {
        {"zigzag", 150, 0.2, 2.0},
        {"gentle curve", 3, 0.5, 12.0},
        {"collinear short moves", 0, 0.001, kLookAheadMoves + 1.0},
    };
    for (const Case& c : cases) {
        LookAheadPlanner planner;
        const int count = 10000;
        for (int i = 0; i < count; ++i) {
            planner.push(segment(i * c.turnDeg, c.lengthMm, 300, 1.5, 50), i);
            if (planner.frontPlanned()) planner.popFront();
        }
        EXPECT_LE(static_cast<double>(planner.exitsComputed()) / count, c.mostExitsPerMove)
            << c.name;
    }
}

}  // namespace
}  // namespace vorlath
