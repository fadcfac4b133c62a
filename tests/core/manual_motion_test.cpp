// Jogs, keyboard polls and return to origin against the fake machine.
#include "core/machine/manual_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "tests/core/fakes.h"

namespace vorlath {
namespace {

using testing::FakeMachine;
using testing::Log;

// Return to origin from readouts as the operator reads them: the readout model holds the
// numbers these texts parse to.
MoveResult returnToOrigin(Machine& machine, std::string_view x, std::string_view y,
                          std::string_view z) {
    return vorlath::returnToOrigin(machine, {toNumber(x), toNumber(y), toNumber(z)});
}

constexpr int X = index(AxisId::X);
constexpr int Y = index(AxisId::Y);
constexpr int Z = index(AxisId::Z);
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<std::string> repeat(const std::string& step, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), step);
}

bool writesPort(const Log& log) {
    return std::any_of(log.begin(), log.end(), [](const std::string& entry) {
        return entry.rfind("set ", 0) == 0 || entry.rfind("clr ", 0) == 0 ||
               entry.rfind("not ", 0) == 0;
    });
}

// The text the display last showed for an axis; "0.0000" before any step, as after start-up.
std::string lastReadout(const Log& log, char axis) {
    const std::string prefix = std::string("readout ") + axis + " ";
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->rfind(prefix, 0) == 0) return it->substr(prefix.size());
    }
    return "0.0000";
}

// ---- jogAxis ----

struct JogCase {
    const char* name;
    AxisId axis;
    float stepSizeMm;  // mm per step of `axis`
    float jogDistance;
    int direction;
    JogResult result;
    int positionChange;  // on `axis`; the other axes never move
};

class JogAxisTable : public ::testing::TestWithParam<JogCase> {};

TEST_P(JogAxisTable, StepsTheIntegerPartOfDistanceOverStepSize) {
    const JogCase& c = GetParam();
    FakeMachine f;
    MachineState& s = f.machine.state;
    s.stepSizeMm[index(c.axis)] = c.stepSizeMm;
    s.start[X] = 3.0f;
    s.target[Y] = 7.0f;

    EXPECT_EQ(jogAxis(f.machine, c.axis, c.direction, c.jogDistance), c.result);

    const char axisName = "XYZ"[index(c.axis)];
    const std::string step = std::string(1, axisName) + (c.direction > 0 ? "+" : "-");
    EXPECT_EQ(f.stepOrder(), repeat(step, std::abs(c.positionChange)));
    for (int a = 0; a < kAxisCount; ++a) {
        EXPECT_EQ(s.position[a], a == index(c.axis) ? c.positionChange : 0) << "axis " << a;
    }
    if (c.positionChange == 0) {
        EXPECT_FALSE(writesPort(f.log));
    }
    // A jog moves the machine only: the program's points stay, so the work origin shifts.
    EXPECT_EQ(s.start[X], 3.0f);
    EXPECT_EQ(s.target[Y], 7.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JogAxisTable,
    ::testing::Values(
        JogCase{"FourYStepsFor0_01At0_0025", AxisId::Y, 0.0025f, 0.01f, +1, JogResult::Done, 4},
        JogCase{"ThreeXStepsFor0_01At0_003", AxisId::X, 0.003f, 0.01f, +1, JogResult::Done, 3},
        JogCase{"MinusDirection", AxisId::X, 0.0025f, 0.01f, -1, JogResult::Done, -4},
        JogCase{"ZAxis", AxisId::Z, 0.0025f, 0.1f, -1, JogResult::Done, -40},
        // Decimals that divide exactly but not in floats (999.99995 for 1 / 0.001) still give
        // the whole count; a real fraction (0.1 / 0.00312 = 32.05) truncates.
        JogCase{"OneMmAt0_001", AxisId::Y, 0.001f, 1.0f, +1, JogResult::Done, 1000},
        JogCase{"TenthMmAt0_0005", AxisId::X, 0.0005f, 0.1f, +1, JogResult::Done, 200},
        JogCase{"HundredthMmAt0_002", AxisId::Z, 0.002f, 0.01f, +1, JogResult::Done, 5},
        JogCase{"TenthMmAt0_00312", AxisId::X, 0.00312f, 0.1f, -1, JogResult::Done, -32},
        JogCase{"BelowStepSize", AxisId::Z, 0.0025f, 0.002f, +1, JogResult::NoSteps, 0},
        JogCase{"ZeroDistance", AxisId::Y, 0.0025f, 0.0f, +1, JogResult::NoSteps, 0},
        JogCase{"NegativeDistance", AxisId::Y, 0.0025f, -1.0f, +1, JogResult::NoSteps, 0},
        JogCase{"UnconfiguredAxis", AxisId::X, 0.0f, 1.0f, +1, JogResult::NoSteps, 0},
        JogCase{"NegativeStepSize", AxisId::X, -0.0025f, 1.0f, +1, JogResult::NoSteps, 0},
        JogCase{"NaNStepSize", AxisId::X, kNaN, 1.0f, +1, JogResult::NoSteps, 0},
        JogCase{"DirectionZero", AxisId::X, 0.0025f, 1.0f, 0, JogResult::NoSteps, 0},
        JogCase{"DirectionTwo", AxisId::X, 0.0025f, 1.0f, 2, JogResult::NoSteps, 0},
        JogCase{"NaNDistance", AxisId::X, 0.0025f, kNaN, +1, JogResult::RefusedRange, 0},
        JogCase{"InfiniteDistance", AxisId::X, 0.0025f, kInf, +1, JogResult::RefusedRange, 0},
        JogCase{"CountBeyond32Bits", AxisId::X, 0.0025f, 1e7f, +1, JogResult::RefusedRange, 0},
        JogCase{"TinyStepSize", AxisId::X, 1e-30f, 1.0f, +1, JogResult::RefusedRange, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The 32-bit bound itself: 2^31 steps are refused, the largest float below 2^31 starts
// (and is cut short by the abort after its first step).
TEST(JogAxisRange, CountMustFitSigned32Bits) {
    FakeMachine f;
    f.machine.state.stepSizeMm[X] = 1.0f;
    EXPECT_EQ(jogAxis(f.machine, AxisId::X, +1, 2147483648.0f), JogResult::RefusedRange);
    EXPECT_EQ(f.machine.state.position[X], 0);

    f.display.nested = [&] { f.machine.flags.abortRequested = true; };
    EXPECT_EQ(jogAxis(f.machine, AxisId::X, +1, 2147483520.0f), JogResult::Aborted);
    EXPECT_EQ(f.machine.state.position[X], 1);
}

// Every text of the jog-distance box's list, read as the box's slot reads it, at 400 pulses
// per mm.
TEST(JogDistanceItems, EachItemJogsItsDistance) {
    const struct {
        std::string_view text;
        int steps;
    } items[] = {{"0.01", 4}, {"0.1", 40}, {"1", 400}, {"10", 4000}, {"100", 40000}};
    for (const auto& item : items) {
        FakeMachine f;
        const float distance = jogDistanceFromText(item.text);
        EXPECT_EQ(jogAxis(f.machine, AxisId::Y, +1, distance), JogResult::Done);
        EXPECT_EQ(f.machine.state.position[Y], item.steps) << item.text;
    }
    EXPECT_EQ(jogDistanceFromText("abc"), 0.0f);
    // Beyond the float range the distance is an infinity, never an undefined conversion,
    // and a jog of it moves nothing.
    EXPECT_EQ(jogDistanceFromText("1e39"), std::numeric_limits<float>::infinity());
    FakeMachine f;
    EXPECT_NE(jogAxis(f.machine, AxisId::Y, +1, jogDistanceFromText("1e39")), JogResult::Done);
    EXPECT_EQ(f.machine.state.position[Y], 0);
}

class JogAbort : public ::testing::Test {
protected:
    FakeMachine f;
};

TEST_F(JogAbort, EndsTheJogAtTheNextStep) {
    f.display.nested = [&] { f.machine.flags.abortRequested = true; };
    EXPECT_EQ(jogAxis(f.machine, AxisId::Z, +1, 1.0f), JogResult::Aborted);
    EXPECT_EQ(f.machine.state.position[Z], 1);
    EXPECT_EQ(jogAxis(f.machine, AxisId::Z, +1, 1.0f), JogResult::Aborted);
    EXPECT_EQ(f.machine.state.position[Z], 1);
}

// ---- pollKeyboardJog ----

class FakeKeys final : public HeldKeys {
public:
    bool isHeld(int32_t keyCode) const override { return held.count(keyCode) != 0; }
    std::set<int32_t> held;
};

// The poll as the window runs it, its jogs of 0.01 mm made here on the fake machine;
// `jogBusy`: a jog is running (elsewhere) or asked for.
class KeyboardPoll : public ::testing::Test {
protected:
    KeyboardPollResult poll(bool ticked = true, bool jogBusy = false) {
        return pollKeyboardJog(
            keys, ticked, jogBusy,
            [&](const KeyboardJogKey& key) {
                return jogAxis(f.machine, key.axis, key.direction, 0.01f);
            },
            [&](int32_t periodMs) { f.log.push_back("timer " + std::to_string(periodMs)); });
    }
    int timerSets() const {
        return static_cast<int>(std::count(f.log.begin(), f.log.end(), "timer 10"));
    }

    FakeMachine f;
    FakeKeys keys;
};

TEST_F(KeyboardPoll, SwitchOffMovesNothingButStillSetsTheTimer) {
    keys.held = {136, 135, 154};
    const KeyboardPollResult r = poll(false);
    EXPECT_EQ(r.keyCode, 0);
    EXPECT_EQ(f.log, Log{"timer 10"});
}

TEST_F(KeyboardPoll, NoKeyHeldMovesNothing) {
    const KeyboardPollResult r = poll();
    EXPECT_EQ(r.keyCode, 0);
    EXPECT_EQ(r.jog, JogResult::NoSteps);
    EXPECT_EQ(f.log, Log{"timer 10"});
}

TEST_F(KeyboardPoll, TimerIsSetBeforeTheJog) {
    keys.held = {155};
    poll();
    ASSERT_FALSE(f.log.empty());
    EXPECT_EQ(f.log.front(), "timer 10");
    EXPECT_EQ(f.stepOrder(), repeat("Z-", 4));
}

struct HeldCase {
    std::set<int32_t> held;
    int32_t actedOn;
    const char* step;
};

class KeyboardPollOrder : public KeyboardPoll, public ::testing::WithParamInterface<HeldCase> {};

// Each key alone, and each with every key after it in table order held too: only the first
// moves, one jog per poll.
TEST_P(KeyboardPollOrder, OnlyTheFirstHeldKeyInTableOrderJogsOncePerPoll) {
    const HeldCase& c = GetParam();
    keys.held = c.held;
    for (int pollIndex = 1; pollIndex <= 2; ++pollIndex) {
        const KeyboardPollResult r = poll();
        EXPECT_EQ(r.keyCode, c.actedOn);
        EXPECT_EQ(r.jog, JogResult::Done);
        EXPECT_EQ(f.stepOrder(), repeat(c.step, 4 * pollIndex));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardPollOrder,
    ::testing::Values(HeldCase{{136}, 136, "Y+"},
                      HeldCase{{136, 137, 134, 135, 154, 155}, 136, "Y+"},
                      HeldCase{{137}, 137, "Y-"}, HeldCase{{137, 134, 135, 154, 155}, 137, "Y-"},
                      HeldCase{{134}, 134, "X-"}, HeldCase{{134, 135, 154, 155}, 134, "X-"},
                      HeldCase{{135}, 135, "X+"}, HeldCase{{135, 154, 155}, 135, "X+"},
                      HeldCase{{154}, 154, "Z+"}, HeldCase{{154, 155}, 154, "Z+"},
                      HeldCase{{155}, 155, "Z-"}));

// The timer fires all through a jog; with the key still held no tick adds a jog behind it,
// and a key let go meanwhile adds none after it.
TEST_F(KeyboardPoll, PollsWhileAJogRunsStartNoJog) {
    keys.held = {136};
    ASSERT_EQ(poll().jog, JogResult::Done);
    for (int tick = 0; tick < 3; ++tick) {
        const KeyboardPollResult r = poll(true, true);
        EXPECT_EQ(r.keyCode, 0);  // returned before reading the keys
        EXPECT_EQ(r.jog, JogResult::RefusedBusy);
    }
    keys.held.clear();  // released while the jog still runs
    EXPECT_EQ(poll(true, true).jog, JogResult::RefusedBusy);
    EXPECT_EQ(poll().keyCode, 0);  // the next tick after the jog
    EXPECT_EQ(f.stepOrder(), repeat("Y+", 4));
    EXPECT_EQ(timerSets(), 6);  // step 1 of every poll, busy or not
}

// ---- returnToOrigin ----

class ReturnToOrigin : public ::testing::Test {
protected:
    MoveResult returnFromReadouts() {
        return returnToOrigin(f.machine, lastReadout(f.log, 'X'), lastReadout(f.log, 'Y'),
                              lastReadout(f.log, 'Z'));
    }
    FakeMachine f;
};

TEST_F(ReturnToOrigin, AfterAPlusOneMillimetreXJogAtScale1) {
    ASSERT_EQ(jogAxis(f.machine, AxisId::X, +1, 1.0f), JogResult::Done);
    const std::string xText = lastReadout(f.log, 'X');
    ASSERT_EQ(xText, "1.0000");
    EXPECT_EQ(returnToOrigin(f.machine, xText, "0.0000", "0.0000"), MoveResult::Done);
    std::vector<std::string> expected = repeat("X+", 400);
    expected.insert(expected.end(), 400, "X-");
    EXPECT_EQ(f.stepOrder(), expected);
    EXPECT_EQ(f.machine.state.position[X], 0);
    EXPECT_EQ(f.machine.state.start[X], 1.0f);
    EXPECT_EQ(f.machine.state.target[X], 0.0f);
}

// The readouts show machine millimetres; dividing X/Y by the scale and letting the move
// multiply it back returns every axis to step 0 at any usable scale. Z is never scaled.
TEST_F(ReturnToOrigin, ReturnsToStepZeroAtAnyScale) {
    for (float scale : {1.0f, 2.0f, 0.5f, -4.0f}) {
        SCOPED_TRACE(scale);
        f.log.clear();
        f.machine.state = FakeMachine().machine.state;
        f.machine.state.scale = scale;
        jogAxis(f.machine, AxisId::X, -1, 1.0f);
        jogAxis(f.machine, AxisId::Y, +1, 10.0f);
        jogAxis(f.machine, AxisId::Z, +1, 0.1f);
        EXPECT_EQ(returnFromReadouts(), MoveResult::Done);
        EXPECT_EQ(f.machine.state.position[X], 0);
        EXPECT_EQ(f.machine.state.position[Y], 0);
        EXPECT_EQ(f.machine.state.position[Z], 0);
        EXPECT_FLOAT_EQ(f.machine.state.start[Z], 0.1f);
    }
}

TEST_F(ReturnToOrigin, AfterZeroReadoutsMakesNoMotion) {
    jogAxis(f.machine, AxisId::Y, +1, 1.0f);
    jogAxis(f.machine, AxisId::Z, -1, 1.0f);
    ASSERT_EQ(lastReadout(f.log, 'Y'), "1.0000");
    zeroReadouts(f.display);
    const std::string texts[] = {lastReadout(f.log, 'X'), lastReadout(f.log, 'Y'),
                                 lastReadout(f.log, 'Z')};
    for (const std::string& text : texts) EXPECT_EQ(text, "0.0000");
    f.log.clear();
    EXPECT_EQ(returnToOrigin(f.machine, texts[0], texts[1], texts[2]), MoveResult::Done);
    EXPECT_FALSE(writesPort(f.log));
    // The counters are left alone: the next step shows the counter-based position again.
    EXPECT_EQ(f.machine.state.position[Y], 400);
    EXPECT_EQ(f.machine.state.position[Z], -400);
}

// The axes of the port writes in order, one letter per write ("XYXYZZ..."): the sample
// wiring puts X on bits 0/1, Y on 2/3 and Z on 4/5 (pins 2 to 7).
std::string axesWritten(const Log& log) {
    std::string axes;
    for (const std::string& entry : log) {
        if (entry.rfind("set ", 0) != 0 && entry.rfind("clr ", 0) != 0 &&
            entry.rfind("not ", 0) != 0) {
            continue;
        }
        const int bit = std::stoi(entry.substr(entry.rfind(' ') + 1));
        axes += "XYZ"[bit / 2];
    }
    return axes;
}

// With the tool in the work (Z below 0) the tool first goes up to Z 0, and only then do X
// and Y go home: no X/Y bit is written before the last Z write. At or above 0 the order is
// that of any move, X/Y first. Either way every axis ends at step 0 and the record is the
// one a single move leaves (start = the readouts' point, target = 0).
struct OriginOrderCase {
    const char* name;
    float zJogMm;  // signed
    bool zFirst;
};

class ReturnToOriginOrder : public ReturnToOrigin,
                            public ::testing::WithParamInterface<OriginOrderCase> {};

TEST_P(ReturnToOriginOrder, RaisesZFirstOnlyFromBelowZero) {
    const OriginOrderCase& c = GetParam();
    jogAxis(f.machine, AxisId::X, +1, 1.0f);
    jogAxis(f.machine, AxisId::Y, -1, 0.5f);
    if (c.zJogMm != 0.0f) jogAxis(f.machine, AxisId::Z, c.zJogMm > 0 ? 1 : -1, std::fabs(c.zJogMm));
    const std::string texts[] = {lastReadout(f.log, 'X'), lastReadout(f.log, 'Y'),
                                 lastReadout(f.log, 'Z')};
    f.log.clear();
    EXPECT_EQ(returnToOrigin(f.machine, texts[0], texts[1], texts[2]), MoveResult::Done);

    const std::string axes = axesWritten(f.log);
    const std::size_t lastZ = axes.find_last_of('Z');
    const std::size_t firstXY = axes.find_first_of("XY");
    const std::size_t lastXY = axes.find_last_of("XY");
    const std::size_t firstZ = axes.find_first_of('Z');
    ASSERT_NE(firstXY, std::string::npos);
    if (c.zFirst) {
        ASSERT_NE(lastZ, std::string::npos);
        EXPECT_LT(lastZ, firstXY) << axes;
    } else if (firstZ != std::string::npos) {
        EXPECT_LT(lastXY, firstZ) << axes;
    }
    for (int a = 0; a < kAxisCount; ++a) {
        EXPECT_EQ(f.machine.state.position[a], 0) << a;
        EXPECT_EQ(f.machine.state.target[a], 0.0f) << a;
    }
    EXPECT_EQ(f.machine.state.start[X], 1.0f);
    EXPECT_EQ(f.machine.state.start[Y], -0.5f);
    EXPECT_FLOAT_EQ(f.machine.state.start[Z], c.zJogMm);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnToOriginOrder,
                         ::testing::Values(OriginOrderCase{"ZBelowZero", -0.5f, true},
                                           OriginOrderCase{"ZOneStepBelowZero", -0.0025f, true},
                                           OriginOrderCase{"ZAtZero", 0.0f, false},
                                           OriginOrderCase{"ZAboveZero", 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The immediate stop while Z is still going up ends the return there: X/Y never move.
TEST_F(ReturnToOrigin, StoppedWhileZRisesLeavesXAndYWhereTheyAre) {
    jogAxis(f.machine, AxisId::X, +1, 1.0f);
    jogAxis(f.machine, AxisId::Z, -1, 0.5f);
    const std::string x = lastReadout(f.log, 'X'), z = lastReadout(f.log, 'Z');
    f.log.clear();
    f.display.nested = [&] { f.machine.flags.abortRequested = true; };  // during Z's first step
    EXPECT_EQ(returnToOrigin(f.machine, x, "0.0000", z), MoveResult::Aborted);
    EXPECT_EQ(axesWritten(f.log).find_first_of("XY"), std::string::npos);
    EXPECT_EQ(f.machine.state.position[X], 400);
    EXPECT_EQ(f.machine.state.position[Z], -199);
}

// Refusals change no state: start, target and position stay, nothing reaches the port.
class ReturnToOriginRefused : public ReturnToOrigin {
protected:
    void SetUp() override {
        f.machine.state.start[X] = 5.0f;
        f.machine.state.target[X] = 6.0f;
        f.machine.state.target[Z] = -1.0f;
    }
    void expectUnchanged() {
        EXPECT_EQ(f.machine.state.start[X], 5.0f);
        EXPECT_EQ(f.machine.state.target[X], 6.0f);
        EXPECT_EQ(f.machine.state.target[Z], -1.0f);
    }
};

// Scale 0 (a non-numeric scale box) maps every X/Y coordinate to step 0, so the readouts
// cannot be turned into a start point: nothing moves, not even Z.
TEST_F(ReturnToOriginRefused, WhenTheScaleIsZeroOrUnusable) {
    for (float scale : {0.0f, -0.0f, 5e-8f, kNaN, kInf}) {
        SCOPED_TRACE(scale);
        f.machine.state.scale = scale;
        EXPECT_EQ(returnToOrigin(f.machine, "1.0000", "2.0000", "3.0000"),
                  MoveResult::RefusedRange);
        EXPECT_FALSE(writesPort(f.log));
        expectUnchanged();
    }
}

TEST_F(ReturnToOriginRefused, WhenTheReadoutsLeaveTheRange) {
    const char* cases[][3] = {
        {"1e300", "0", "0"},       // does not fit a float
        {"0", "0", "1e999"},       // overflows to infinity
        {"100000000", "0", "0"},   // fits a float, but 4e10 steps do not fit 32 bits
        {"0", "0", "-6000000"},    // the same for Z
        {"100000000", "0", "-1"},  // X out of range with the tool below 0: Z stays down too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " " + c[1] + " " + c[2]);
        EXPECT_EQ(returnToOrigin(f.machine, c[0], c[1], c[2]), MoveResult::RefusedRange);
        EXPECT_FALSE(writesPort(f.log));
        expectUnchanged();
    }
}

}  // namespace
}  // namespace vorlath
