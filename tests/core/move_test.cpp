// Moves: the interpolation order, the Z leg, the conversion to steps and the refusals.
#include "core/machine/move.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

#include "core/machine/start_up_reset.h"
#include "fakes.h"

namespace vorlath {
namespace {

using testing::FakeMachine;
using Order = std::vector<std::string>;

// One step per millimetre keeps the step counts readable.
struct UnitMachine : FakeMachine {
    UnitMachine() {
        for (float& size : machine.state.stepSizeMm) size = 1.0f;
    }
    MoveResult moveTo(float x, float y, float z = 0.0f) {
        machine.state.target[0] = x;
        machine.state.target[1] = y;
        machine.state.target[2] = z;
        return executeMove(machine);
    }
};

struct LineCase {
    float x, y;
    Quadrant quadrant;
    Order order;
};

// A case is named by its target: "ToXMinus2Y3".
std::string nameOf(const LineCase& c) {
    const auto part = [](char axis, float mm) {
        return std::string(1, axis) + (mm < 0 ? "Minus" : "") +
               std::to_string(static_cast<int>(std::fabs(mm)));
    };
    return "To" + part('X', c.x) + part('Y', c.y);
}
void PrintTo(const LineCase& c, std::ostream* os) { *os << nameOf(c); }

class InterpolationTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(InterpolationTest, StepsHugTheLineInTableOrder) {
    const LineCase& c = GetParam();
    UnitMachine m;
    m.machine.state.targetSteps[0] = static_cast<int32_t>(c.x);
    m.machine.state.targetSteps[1] = static_cast<int32_t>(c.y);
    EXPECT_EQ(classifyQuadrant(m.machine.state), c.quadrant);
    EXPECT_EQ(m.moveTo(c.x, c.y), MoveResult::Done);
    EXPECT_EQ(m.stepOrder(), c.order);
    EXPECT_EQ(m.machine.state.position[0], static_cast<int32_t>(c.x));
    EXPECT_EQ(m.machine.state.position[1], static_cast<int32_t>(c.y));
}

INSTANTIATE_TEST_SUITE_P(
    QuadrantsAndAxes, InterpolationTest,
    ::testing::Values(LineCase{3, 2, Quadrant::First, {"X+", "Y+", "X+", "Y+", "X+"}},
                      LineCase{-2, 3, Quadrant::Second, {"Y+", "X-", "Y+", "X-", "Y+"}},
                      LineCase{-3, -2, Quadrant::Third, {"X-", "Y-", "X-", "Y-", "X-"}},
                      LineCase{2, -3, Quadrant::Fourth, {"Y-", "X+", "Y-", "X+", "Y-"}},
                      LineCase{1, 3, Quadrant::First, {"X+", "Y+", "Y+", "Y+"}},
                      LineCase{2, 0, Quadrant::First, {"X+", "X+"}},
                      LineCase{0, 2, Quadrant::Second, {"Y+", "Y+"}},
                      LineCase{-2, 0, Quadrant::Third, {"X-", "X-"}},
                      LineCase{0, -2, Quadrant::Fourth, {"Y-", "Y-"}},
                      LineCase{0, 0, Quadrant::None, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return nameOf(info.param); });

TEST(ExecuteMove, RunsXYFirstThenZ) {
    UnitMachine m;
    EXPECT_EQ(m.moveTo(1, 1, -2), MoveResult::Done);
    EXPECT_EQ(m.stepOrder(), (Order{"X+", "Y+", "Z-", "Z-"}));
}

TEST(ExecuteMove, ZRunsEvenWithoutXYMotion) {
    UnitMachine m;
    EXPECT_EQ(m.moveTo(0, 0, 2), MoveResult::Done);
    EXPECT_EQ(m.stepOrder(), (Order{"Z+", "Z+"}));
}

TEST(ExecuteMove, ScaleAppliesToXYOnly) {
    FakeMachine f;  // 0.0025 mm per step
    MachineState& s = f.machine.state;
    s.scale = 2.0f;
    s.target[0] = 0.5f;
    s.target[2] = 0.5f;
    EXPECT_EQ(executeMove(f.machine), MoveResult::Done);
    EXPECT_EQ(s.targetSteps[0], 400);
    EXPECT_EQ(s.position[0], 400);
    EXPECT_EQ(s.position[2], 200);
}

// A run of Z targets, each move starting at the previous target as a program's lines do.
// Z is counted from absolute positions: every move ends on round(target / step size), so
// the rounding of one move never carries into the next.
struct ZRunCase {
    const char* name;
    float stepSizeMm;
    std::vector<float> targets;
    std::vector<int32_t> steps;  // signed Z steps of each move, derived by hand
    int32_t end;                 // round(last target / step size)
};

class ZRunTest : public ::testing::TestWithParam<ZRunCase> {};

TEST_P(ZRunTest, EachMoveEndsOnTheRoundedTarget) {
    const ZRunCase& c = GetParam();
    FakeMachine f;
    MachineState& s = f.machine.state;
    s.stepSizeMm[2] = c.stepSizeMm;
    ASSERT_EQ(c.targets.size(), c.steps.size());
    for (std::size_t i = 0; i < c.targets.size(); ++i) {
        s.start[2] = s.target[2];
        s.target[2] = c.targets[i];
        const int32_t before = s.position[2];
        const std::size_t stepsBefore = f.stepOrder().size();
        ASSERT_EQ(executeMove(f.machine), MoveResult::Done) << c.name << " move " << i;
        // As many steps as the position changed by: every one of them in that direction.
        EXPECT_EQ(s.position[2] - before, c.steps[i]) << c.name << " move " << i;
        EXPECT_EQ(f.stepOrder().size() - stepsBefore,
                  static_cast<std::size_t>(std::abs(c.steps[i])))
            << c.name << " move " << i;
    }
    EXPECT_EQ(s.position[2], c.end) << c.name;
    EXPECT_EQ(s.targetSteps[2], c.end) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZRunTest,
    ::testing::Values(
        // 0.0025 mm a step: -0.4, -0.8, -1.2, -1.6, -2.0 steps round to 0, -1, -1, -2, -2.
        // Each difference alone (0.4 step) would round to nothing.
        ZRunCase{"0.001 mm descents",
                 0.0025f,
                 {-0.001f, -0.002f, -0.003f, -0.004f, -0.005f},
                 {0, -1, 0, -1, 0},
                 -2},
        // 1.48, 2.96, 4.44, 0.44 steps round to 1, 3, 4, 0; the differences alone would give
        // 1, 1, 1, -4 and end one step below the target.
        ZRunCase{"off-grid steps", 0.0025f, {0.0037f, 0.0074f, 0.0111f, 0.0011f}, {1, 2, 1, -4}, 0},
        // Half steps go to the even step on both sides of zero: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2,
        // -0.5 -> 0, -1.5 -> -2, -2.5 -> -2.
        ZRunCase{"ties", 1.0f, {0.5f, 1.5f, 2.5f, -0.5f, -1.5f, -2.5f}, {0, 2, 0, -2, -2, 0}, -2},
        // 0.4, 0.8, 1.2, 1.6, 2.0, 0.3 steps: 0, 1, 1, 2, 2, 0.
        ZRunCase{"up by 0.4 steps and back",
                 1.0f,
                 {0.4f, 0.8f, 1.2f, 1.6f, 2.0f, 0.3f},
                 {0, 1, 0, 1, 0, -2},
                 0}),
    [](const ::testing::TestParamInfo<ZRunCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(ExecuteMove, ZStepsBeyondTheFieldAreRefused) {
    UnitMachine m;
    MachineState& s = m.machine.state;
    s.start[2] = -2e9f;  // each end fits 32 bits, their difference does not
    EXPECT_EQ(m.moveTo(0, 0, 2e9f), MoveResult::RefusedRange);
    EXPECT_TRUE(m.log.empty());
}

TEST(ExecuteMove, PlansFromStartNotFromPositionAndLeavesStart) {
    UnitMachine m;
    MachineState& s = m.machine.state;
    s.position[0] = 7;  // a jog shifted the machine
    s.start[0] = 1;
    EXPECT_EQ(m.moveTo(3, 0), MoveResult::Done);
    EXPECT_EQ(s.position[0], 9);
    EXPECT_EQ(s.start[0], 1.0f);
}

TEST(ExecuteMove, HalfStepsGoToTheEvenStep) {
    UnitMachine m;
    EXPECT_EQ(m.moveTo(2.5f, 3.5f), MoveResult::Done);
    EXPECT_EQ(m.machine.state.targetSteps[0], 2);
    EXPECT_EQ(m.machine.state.targetSteps[1], 4);
}

TEST(ExecuteMove, AbortEndsTheMoveAtTheNextStep) {
    UnitMachine m;
    m.display.nested = [&] { m.machine.flags.abortRequested = true; };
    EXPECT_EQ(m.moveTo(10, 0, 5), MoveResult::Aborted);
    EXPECT_EQ(m.stepOrder(), (Order{"X+"}));
}

// placeProgramAtTool is planMove's inverse: after a move stopped part of the way, in the
// X/Y leg or in the Z leg, with a scale on X and Y, the program's point plans to exactly
// the steps the tool stands on.
TEST(PlaceProgramAtTool, ThePlacedPointPlansToTheToolsSteps) {
    for (int stopAfter : {1, 1234, 3199, 3201, 3599}) {
        FakeMachine m;
        MachineState& s = m.machine.state;
        for (float& size : s.stepSizeMm) size = 0.0025f;
        s.scale = 2.0f;
        s.target[0] = 3.0f;   // 2400 X steps
        s.target[1] = 1.0f;   // 800 Y steps
        s.target[2] = -1.0f;  // then 400 Z steps down
        int steps = 0;
        std::function<void()> countStep = [&] {  // the fake display runs a handler once
            if (++steps == stopAfter) {
                m.machine.flags.abortRequested = true;
            } else {
                m.display.nested = countStep;
            }
        };
        m.display.nested = countStep;
        ASSERT_EQ(executeMove(m.machine), MoveResult::Aborted) << stopAfter;
        placeProgramAtTool(s);
        EXPECT_EQ(s.remaining, 0);
        EXPECT_EQ(s.zStepsRemaining, 0);
        for (int a = 0; a < kAxisCount; ++a) EXPECT_EQ(s.start[a], s.target[a]);
        MovePlan plan;
        ASSERT_TRUE(planMove(s, plan));
        EXPECT_EQ(plan.startX, s.position[0]) << stopAfter;
        EXPECT_EQ(plan.startY, s.position[1]) << stopAfter;
        EXPECT_EQ(plan.startZ, s.position[2]) << stopAfter;
    }
}

struct BadTargetCase {
    const char* name;
    float x, y, z, scale;
};

class UnusableTargetTest : public ::testing::TestWithParam<BadTargetCase> {};

TEST_P(UnusableTargetTest, RefusesWithoutAnyStep) {
    const BadTargetCase& c = GetParam();
    FakeMachine f;
    MachineState& s = f.machine.state;
    s.scale = c.scale;
    s.target[0] = c.x;
    s.target[1] = c.y;
    s.target[2] = c.z;
    EXPECT_EQ(executeMove(f.machine), MoveResult::RefusedRange) << c.name;
    EXPECT_TRUE(f.log.empty()) << c.name;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, UnusableTargetTest,
    ::testing::Values(BadTargetCase{"x 1e12", 1e12f, 0, 0, 1},
                      BadTargetCase{"y -1e12", 0, -1e12f, 0, 1},
                      BadTargetCase{"z 1e12 after valid xy", 1, 1, 1e12f, 1},
                      BadTargetCase{"x nan", kNaN, 0, 0, 1}, BadTargetCase{"z inf", 0, 0, kInf, 1},
                      BadTargetCase{"scale inf", 1, 0, 0, kInf},
                      BadTargetCase{"scale 1e30", 1, 0, 0, 1e30f},
                      // each axis in range, but together too many steps for `remaining`
                      BadTargetCase{"x and y each 5e6 mm", 5e6f, 5e6f, 0, 1},
                      BadTargetCase{"x 5.4e6 mm, just past 2^31 steps", 5.4e6f, 0, 0, 1}));

TEST(ExecuteMove, LargestCountsStillFitTheFields) {
    UnitMachine m;
    MachineState& s = m.machine.state;
    s.start[0] = -2147483648.0f;
    s.target[0] = -2147483648.0f;
    s.start[1] = 5;
    s.target[1] = 5;
    EXPECT_EQ(executeMove(m.machine), MoveResult::Done);
    EXPECT_EQ(s.startSteps[0], INT32_MIN);
    EXPECT_TRUE(m.log.empty());
}

TEST(ExecuteMove, AnAxisWithoutStepSizeMakesNoSteps) {
    FakeMachine f;
    MachineState& s = f.machine.state;
    s.settings.axis[0].pulsesPerMm = 0;
    s.settings.axis[2].pulsesPerMm = -5;
    deriveStepSizes(s);
    s.target[0] = 10;
    s.target[1] = 0.01f;
    s.target[2] = 3;
    EXPECT_EQ(executeMove(f.machine), MoveResult::Done);
    EXPECT_EQ(f.stepOrder(), (Order{"Y+", "Y+", "Y+", "Y+"}));
}

TEST(MillimetresToSteps, BoundsOfTheSignedRange) {
    int64_t steps = 0;
    EXPECT_TRUE(millimetresToSteps(2147483647.0, 1.0f, steps));
    EXPECT_EQ(steps, INT32_MAX);
    EXPECT_FALSE(millimetresToSteps(2147483648.0, 1.0f, steps));
    EXPECT_TRUE(millimetresToSteps(-2147483648.0, 1.0f, steps));
    EXPECT_FALSE(millimetresToSteps(-2147483649.0, 1.0f, steps));
    EXPECT_TRUE(millimetresToSteps(1e300, 0.0f, steps));  // unusable axis: no steps, no refusal
    EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace vorlath
