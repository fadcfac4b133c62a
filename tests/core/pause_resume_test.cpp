// Pause and resume inside a move, on the fake port: a resumed move makes exactly the edges of
// an uninterrupted one, and the way back from a jog raises Z, travels, then lowers.
#include "core/machine/pause_resume.h"

#include <gtest/gtest.h>

#include <map>

#include "core/machine/manual_motion.h"
#include "core/machine/step_delay.h"
#include "tests/core/fakes.h"

namespace vorlath {
namespace {

using testing::FakeMachine;

// The port writes only (the pump and the waits left out), in order.
std::vector<std::string> portWrites(const testing::Log& log) {
    std::vector<std::string> writes;
    for (const std::string& e : log) {
        if (e.starts_with("set") || e.starts_with("clr") || e.starts_with("not")) {
            writes.push_back(e);
        }
    }
    return writes;
}

// Rising edges (NotPortBit on a step line low since its ClrPortBit) per bit.
std::map<std::string, int> risingEdges(const testing::Log& log) {
    std::map<std::string, int> edges;
    for (const std::string& e : log) {
        if (e.starts_with("not")) ++edges[e.substr(4)];
    }
    return edges;
}

// Asks for the pause inside the `step`-th step from now (that step completes).
void pauseInStep(FakeMachine& f, int step) {
    f.display.nested = [&f, step] {
        if (step <= 1) {
            requestPause(f.machine);
        } else {
            pauseInStep(f, step - 1);
        }
    };
}

void setMove(MachineState& s, float x, float y, float z) {
    for (int a = 0; a < kAxisCount; ++a) s.start[a] = s.target[a];
    s.target[0] = x;
    s.target[1] = y;
    s.target[2] = z;
}

std::array<int32_t, kAxisCount> positionOf(const MachineState& s) {
    return {s.position[0], s.position[1], s.position[2]};
}

// Run-length form of the step order: {"X+", 400}, {"Z-", 80}, ...
std::vector<std::pair<std::string, int>> runs(const std::vector<std::string>& steps) {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& s : steps) {
        if (!out.empty() && out.back().first == s) {
            ++out.back().second;
        } else {
            out.emplace_back(s, 1);
        }
    }
    return out;
}

struct PauseCase {
    float x, y, z;     // target of the move from (0.5, 0.25, 0) in mm (400 steps per mm)
    int pauseInSteps;  // the step inside which the pause comes
};

TEST(PauseResume, AResumedMoveMakesExactlyTheEdgesOfAnUninterruptedOne) {
    const PauseCase cases[] = {
        {3.0f, 1.0f, 0.0f, 1},        // first quadrant, after the first step
        {3.0f, 1.0f, 0.0f, 500},      // mid-way, deviation non-zero
        {-2.0f, 4.0f, -1.0f, 999},    // second quadrant, last X/Y step; Z still to come
        {-2.0f, -3.0f, -1.0f, 1500},  // pause inside the Z part
        {0.5f, -3.0f, 2.0f, 900},     // fourth quadrant
        {0.5f, 0.25f, -0.5f, 10},     // Z only
    };
    for (const bool ramped : {false, true})
        for (const PauseCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.pauseInSteps) + (ramped ? " ramped" : ""));
            FakeMachine whole, paused;
            for (FakeMachine* f : {&whole, &paused}) {
                // Ramped, the pause slows along the path first: more steps before the hold.
                if (ramped) {
                    for (AxisRamp& r : f->machine.state.settings.ramps.axis) r = {500, 60};
                }
                setMove(f->machine.state, 0.5f, 0.25f, 0.0f);
                ASSERT_EQ(executeMove(f->machine), MoveResult::Done);
                f->log.clear();
                setMove(f->machine.state, c.x, c.y, c.z);
            }
            ASSERT_EQ(executeMove(whole.machine), MoveResult::Done);

            pauseInStep(paused, c.pauseInSteps);
            ASSERT_EQ(executeMove(paused.machine), MoveResult::Held);
            EXPECT_TRUE(paused.machine.held.active);
            EXPECT_EQ(portWrites(paused.log).size() % 3, 0u);  // whole steps only
            paused.machine.flags.pauseRequested = false;
            ASSERT_EQ(resumeHeldMove(paused.machine), MoveResult::Done);

            EXPECT_FALSE(paused.machine.held.active);
            EXPECT_EQ(positionOf(paused.machine.state), positionOf(whole.machine.state));
            EXPECT_EQ(risingEdges(paused.log), risingEdges(whole.log));
            // With no jog in between, the way back makes no step: the very same writes.
            EXPECT_EQ(portWrites(paused.log), portWrites(whole.log));
        }
}

TEST(PauseResume, APauseAfterTheLastStepHoldsNothing) {
    FakeMachine f;
    setMove(f.machine.state, 1.0f, 0.0f, 0.0f);
    pauseInStep(f, 400);
    EXPECT_EQ(executeMove(f.machine), MoveResult::Done);
    EXPECT_FALSE(f.machine.held.active);
}

struct JogCase {
    const char* name;
    AxisId firstJogAxis;
    float firstJogMm;  // signed
    std::vector<std::pair<std::string, int>> wayBack;
};

// The move X 0 -> 2 mm at Z -1 is paused after 200 X steps; the operator jogs X +1 mm and Z
// up or down, then resumes.
TEST(PauseResume, TheWayBackRaisesZTravelsThenLowers) {
    const JogCase cases[] = {
        {"lifted: travel at the lifted height, then lower",
         AxisId::Z,
         +2.0f,
         {{"X-", 400}, {"Z-", 800}}},
        {"lowered: raise to the paused height first", AxisId::Z, -0.5f, {{"Z+", 200}, {"X-", 400}}},
    };
    for (const JogCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMachine f;
        MachineState& s = f.machine.state;
        setMove(s, 0.0f, 0.0f, -1.0f);
        ASSERT_EQ(executeMove(f.machine), MoveResult::Done);
        setMove(s, 2.0f, 0.0f, -1.0f);
        pauseInStep(f, 200);
        ASSERT_EQ(executeMove(f.machine), MoveResult::Held);
        f.machine.flags.pauseRequested = false;  // the next job starts afresh

        const int direction = c.firstJogMm > 0 ? +1 : -1;
        ASSERT_EQ(jogAxis(f.machine, c.firstJogAxis, direction, std::abs(c.firstJogMm)),
                  JogResult::Done);
        ASSERT_EQ(jogAxis(f.machine, AxisId::X, +1, 1.0f), JogResult::Done);
        const std::size_t before = f.stepOrder().size();
        testing::Log& log = f.log;
        const std::size_t logBefore = log.size();

        ASSERT_EQ(resumeHeldMove(f.machine), MoveResult::Done);
        std::vector<std::string> after = f.stepOrder();
        after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before));
        std::vector<std::pair<std::string, int>> expected = c.wayBack;
        expected.emplace_back("X+", 600);  // the rest of the move
        EXPECT_EQ(runs(after), expected);
        EXPECT_EQ(positionOf(s), (std::array<int32_t, kAxisCount>{800, 0, -400}));

        // Travel at the feed speed, the plunge or the rest at their own.
        const std::string travel =
            "wait " + std::to_string(stepDelayFor(s.settings, s.settings.maxFeedSpeed));
        bool travelled = false;
        for (std::size_t i = logBefore; i < log.size(); ++i) travelled |= log[i] == travel;
        EXPECT_TRUE(travelled);
    }
}

TEST(PauseResume, AStopWhilePausedPlacesTheProgramAtThePausedPoint) {
    FakeMachine f;
    MachineState& s = f.machine.state;
    setMove(s, 2.0f, 0.0f, 0.0f);
    pauseInStep(f, 200);
    ASSERT_EQ(executeMove(f.machine), MoveResult::Held);
    f.machine.flags.pauseRequested = false;  // the next job starts afresh
    ASSERT_EQ(jogAxis(f.machine, AxisId::Y, +1, 1.0f), JogResult::Done);
    dropHeldMove(f.machine);
    EXPECT_FALSE(f.machine.held.active);
    EXPECT_FLOAT_EQ(s.target[0], 0.5f);  // 200 steps
    EXPECT_FLOAT_EQ(s.target[1], 0.0f);  // the jog shifted the work origin, as jogs do
    EXPECT_EQ(s.position[1], 400);
    EXPECT_EQ(s.remaining, 0);
}

TEST(PauseResume, APauseOnTheWayBackKeepsTheMoveHeldAsItWas) {
    FakeMachine f;
    MachineState& s = f.machine.state;
    setMove(s, 2.0f, 0.0f, 0.0f);
    pauseInStep(f, 200);
    ASSERT_EQ(executeMove(f.machine), MoveResult::Held);
    f.machine.flags.pauseRequested = false;  // the next job starts afresh
    ASSERT_EQ(jogAxis(f.machine, AxisId::Y, +1, 1.0f), JogResult::Done);
    pauseInStep(f, 100);  // half-way back
    ASSERT_EQ(resumeHeldMove(f.machine), MoveResult::Held);
    EXPECT_TRUE(f.machine.held.active);
    EXPECT_EQ(f.machine.held.pausedPosition[0], 200);
    f.machine.flags.pauseRequested = false;  // the next job starts afresh
    ASSERT_EQ(resumeHeldMove(f.machine), MoveResult::Done);
    EXPECT_EQ(positionOf(s), (std::array<int32_t, kAxisCount>{800, 0, 0}));
}

}  // namespace
}  // namespace vorlath
