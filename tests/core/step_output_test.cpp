// The timing diagram of one step and the busy wait behind it.
#include "core/machine/step_output.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fakes.h"

namespace vorlath {
namespace {

using testing::FakeMachine;
using testing::Log;

// Direction bit 1 is dirPin 3 less 2 and the step bit is 0. X moving plus with invert 0 is driven
// low. The step bit falls, the delay passes, the tool is plotted, the bit is toggled back up and
// the delay passes again. One step at 400 per mm reads 0.0025.
TEST(StepAxis, XStepFollowsTheTimingDiagram) {
    FakeMachine f;
    stepAxis(f.machine, AxisId::X, +1);
    EXPECT_EQ(f.log, (Log{"clr 888 1", "clr 888 0", "wait 25", "plot 1,0", "not 888 0", "wait 25",
                          "readout X 0.0025"}));
    EXPECT_EQ(f.machine.state.position[0], 1);
}

TEST(StepAxis, YStepPlotsAndShowsOnlyY) {
    FakeMachine f;
    stepAxis(f.machine, AxisId::Y, -1);
    EXPECT_EQ(f.log, (Log{"clr 888 3", "clr 888 2", "wait 25", "plot 0,-1", "not 888 2", "wait 25",
                          "readout Y -0.0025"}));
}

// Z has no point to plot, so the display gets its millimetres through the "z" entry instead,
// between the falling and rising edges as for X and Y.
TEST(StepAxis, ZStepMovesTheIndicatorAndNeverPlots) {
    FakeMachine f;
    stepAxis(f.machine, AxisId::Z, +1);
    EXPECT_EQ(f.log, (Log{"set 888 5", "clr 888 4", "wait 25", "z 0.002500", "not 888 4", "wait 25",
                          "readout Z 0.0025"}));
}

// The expected direction level is `high`, which is true when the direction pin is set rather than
// cleared.
struct DirectionCase {
    AxisId axis;
    int direction;
    int32_t invert;
    bool high;
};

// A case is named by its axis, direction and invert setting: "YMinusInvert1".
std::string nameOf(const DirectionCase& c) {
    // The letter is picked by axis index, so AxisId::Z with -1 and invert 2 gives "ZMinusInvert2".
    return std::string(1, "XYZ"[index(c.axis)]) + (c.direction > 0 ? "Plus" : "Minus") + "Invert" +
           std::to_string(c.invert);
}
// Lets gtest print a failing case by this name rather than as raw bytes.
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << nameOf(c); }

class DirectionLevelTest : public ::testing::TestWithParam<DirectionCase> {};

// The direction level is written before any step edge, so it is always the first log entry.
TEST_P(DirectionLevelTest, WritesTheTableLevelOnTheDirectionPin) {
    const DirectionCase c = GetParam();
    FakeMachine f;
    f.machine.state.settings.axis[index(c.axis)].invert = c.invert;
    stepAxis(f.machine, c.axis, c.direction);
    // Pin numbers map to port bits by subtracting 2. For example, Y's dirPin 5 is bit 3, as in the
    // Y log above.
    const int dirBit = f.machine.state.settings.axis[index(c.axis)].dirPin - 2;
    EXPECT_EQ(f.log[0], std::string(c.high ? "set" : "clr") + " 888 " + std::to_string(dirBit));
    EXPECT_EQ(f.machine.state.position[index(c.axis)], c.direction);
}

// X has the opposite sense to Y and Z; only invert 1 inverts, so 2 behaves like 0.
INSTANTIATE_TEST_SUITE_P(
    AllAxesDirectionsAndInverts, DirectionLevelTest,
    ::testing::Values(DirectionCase{AxisId::X, +1, 0, false}, DirectionCase{AxisId::X, -1, 0, true},
                      DirectionCase{AxisId::X, +1, 1, true}, DirectionCase{AxisId::X, -1, 1, false},
                      DirectionCase{AxisId::X, +1, 2, false}, DirectionCase{AxisId::X, -1, 2, true},
                      DirectionCase{AxisId::Y, +1, 0, true}, DirectionCase{AxisId::Y, -1, 0, false},
                      DirectionCase{AxisId::Y, +1, 1, false}, DirectionCase{AxisId::Y, -1, 1, true},
                      DirectionCase{AxisId::Y, +1, 2, true}, DirectionCase{AxisId::Y, -1, 2, false},
                      DirectionCase{AxisId::Z, +1, 0, true}, DirectionCase{AxisId::Z, -1, 0, false},
                      DirectionCase{AxisId::Z, +1, 1, false}, DirectionCase{AxisId::Z, -1, 1, true},
                      DirectionCase{AxisId::Z, +1, 2, true},
                      DirectionCase{AxisId::Z, -1, 2, false}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return nameOf(info.param); });

// Here stepPin 10 becomes bit 8, and the write goes to the fake port rather than being rejected.
TEST(StepAxis, PinsOutsideTheDataLinesArePassedOnAsBitsOutside0To7) {
    FakeMachine f;
    f.machine.state.settings.axis[0].stepPin = 10;
    f.machine.state.settings.axis[0].dirPin = INT32_MIN;
    stepAxis(f.machine, AxisId::X, +1);
    EXPECT_EQ(f.log[0], "clr 888 -1");
    EXPECT_EQ(f.log[1], "clr 888 8");
}

// With a zero delay both waits still happen. On the fake counter each wait costs one frequency
// read and one count read.
TEST(StepAxis, ZeroDelayStillMakesALowPhaseThenARisingEdge) {
    FakeMachine f;
    f.machine.state.stepDelayUs = 0;
    stepAxis(f.machine, AxisId::Y, +1);
    EXPECT_EQ(f.log, (Log{"set 888 3", "clr 888 2", "wait 0", "plot 0,1", "not 888 2", "wait 0",
                          "readout Y 0.0025"}));
    EXPECT_EQ(f.counter.frequencyReads, 2);
    EXPECT_EQ(f.counter.countReads, 2);
}

// A counter that advances by a fixed amount on every read and spins for real.
class SteppingCounter final : public MonotonicCounter {
public:
    SteppingCounter(int64_t frequency, int64_t start, int64_t stride)
        : frequency_(frequency), now_(start), stride_(stride) {}
    int64_t frequency() override {
        ++reads;
        return frequency_;
    }
    int64_t count() override {
        ++reads;
        const int64_t c = now_;
        now_ += stride_;
        return c;
    }
    int reads = 0;
    // Gives the value the latest count() returned, so it is only meaningful after at least one
    // count() call.
    int64_t lastRead() const { return now_ - stride_; }

private:
    int64_t frequency_, now_, stride_;
};

// At 1e9 ticks per second, 25 us is 25000 ticks, so the target is 30000. The reads go 5000, 5007
// and so on, and the first one at or above the target is below 30007.
TEST(DelayMicroseconds, SpinsUntilTheTargetCount) {
    SteppingCounter counter(1000000000, 5000, 7);  // ns ticks, 7 ns per read
    delayMicroseconds(counter, 25);
    EXPECT_GE(counter.lastRead(), 5000 + 25000);
    EXPECT_LT(counter.lastRead(), 5000 + 25000 + 7);
}

// The target is at or before the starting count, so the first check already passes.
TEST(DelayMicroseconds, ZeroAndNegativeWaitsReadTwiceAndOnceMore) {
    for (int64_t us : {int64_t{0}, int64_t{-5}}) {
        SteppingCounter counter(1000000000, 0, 1);
        delayMicroseconds(counter, us);
        EXPECT_EQ(counter.reads, 3) << us;  // frequency, start, one check
    }
}

TEST(DelayMicroseconds, TargetTruncatesTheFractionalTick) {
    // 3 ticks per us: 1 us from count 10 is 13; 0.5-tick fractions never round up.
    SteppingCounter counter(3000000, 10, 1);
    delayMicroseconds(counter, 1);
    // Reads of 10, 11 and 12 fall short, and 13 meets the target and ends the wait.
    EXPECT_EQ(counter.lastRead(), 13);
}

}  // namespace
}  // namespace vorlath
