// The port test bench's jobs on fakes: pin wiring, single-pin writes, the square wave and
// the pulse train.
#include "motion/port_bench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "platform/simulated_port.h"
#include "tests/core/fakes.h"

namespace vorlath {
namespace {

using testing::FakeMachine;
using testing::Log;

// Keeps only the log entries that write the port (set, clear, invert), dropping waits, steps and
// display calls, so the tests below can compare writes exactly and count them.
std::vector<std::string> portWrites(const Log& log) {
    std::vector<std::string> writes;
    for (const std::string& entry : log) {
        if (entry.starts_with("set ") || entry.starts_with("clr ") || entry.starts_with("not ")) {
            writes.push_back(entry);
        }
    }
    return writes;
}

// With Z direction moved onto pin 3, that pin reports both axes in axis order; pins 7 and 9 carry
// no axis role in this wiring.
TEST(PinRoles, ComeFromTheAxisWiring) {
    FakeMachine f;
    PortSettings& s = f.machine.state.settings;
    s.axis[2].dirPin = 3;  // Z direction shares X direction's pin
    using R = std::vector<PinRole>;
    EXPECT_EQ(rolesOfPin(s, 2), (R{{AxisId::X, false}}));
    EXPECT_EQ(rolesOfPin(s, 3), (R{{AxisId::X, true}, {AxisId::Z, true}}));
    EXPECT_EQ(rolesOfPin(s, 5), (R{{AxisId::Y, true}}));
    EXPECT_EQ(rolesOfPin(s, 6), (R{{AxisId::Z, false}}));
    EXPECT_TRUE(rolesOfPin(s, 7).empty());
    EXPECT_TRUE(rolesOfPin(s, 9).empty());
}

// Every pin and action against a register holding a pattern: exactly one write, and only
// that pin's bit differs afterwards.
TEST(PinWrite, ChangesOnlyItsOwnBit) {
    // A fresh port and machine for each pin and action, so no earlier write carries over into the
    // next comparison.
    for (int32_t pin = kFirstDataPin; pin <= kLastDataPin; ++pin) {
        for (PinAction action : {PinAction::Set, PinAction::Clear}) {
            SimulatedPort port;
            // With 0x5A, Set on an already-set bit and Clear on an already-clear bit are both
            // exercised, and the expected value must still equal the pattern there.
            constexpr uint8_t kPattern = 0x5A;
            for (int bit = 0; bit < 8; ++bit) {
                if (kPattern & (1u << bit)) port.SetPortBit(888, bit);
            }
            testing::Log log;
            testing::FakeCounter counter;
            testing::RecordingDisplay display{log};
            testing::FakePump pump;
            Machine machine{port, counter, display, pump};
            machine.state.settings.portAddress = 888;

            writePin(machine, pin, action);

            // Data pins start at bit 0: pin 2 is bit 0 and pin 9 is bit 7, so pin 5 gives mask
            // 0x08.
            const uint8_t mask = static_cast<uint8_t>(1u << (pin - 2));
            const uint8_t expected =
                action == PinAction::Set ? (kPattern | mask) : (kPattern & ~mask);
            EXPECT_EQ(port.dataRegister(888), expected) << "pin " << pin;
        }
    }
}

TEST(PinWrite, IsOneCallOnTheConfiguredPort) {
    FakeMachine f;
    writePin(f.machine, 5, PinAction::Set);
    writePin(f.machine, 9, PinAction::Clear);
    // Pin 5 set becomes bit 3 and pin 9 cleared becomes bit 7, both at the configured address 888.
    EXPECT_EQ(portWrites(f.log), (std::vector<std::string>{"set 888 3", "clr 888 7"}));
}

// The square wave on a clock that only the naps advance, 0.1 s per nap.
struct SquareWaveCase {
    int64_t stopAtUs;  // the nap that reaches this time asks for the stop
    int64_t toggles;   // including the one that restores the level
};

class SquareWave : public ::testing::TestWithParam<SquareWaveCase> {};

TEST_P(SquareWave, TogglesEveryHalfSecondAndEndsAtTheLevelItFound) {
    FakeMachine f;
    std::atomic<bool> stop{false};
    // Pin 6 is bit 4; with a 0.5 s half period and 0.1 s per nap, a toggle falls due every fifth
    // nap.
    const int64_t made = runSquareWave(f.machine, 6, 500000, stop, [&] {
        f.counter.now += 100000;
        if (f.counter.now >= GetParam().stopAtUs) stop = true;
    });
    EXPECT_EQ(made, GetParam().toggles);
    EXPECT_EQ(portWrites(f.log), std::vector<std::string>(GetParam().toggles, "not 888 4"));
}

// An even number of toggles already ends at the starting level; an odd number gets one more:
// stopping at 1.2 s leaves three toggles plus the restore, stopping at 0.1 s leaves one plus the
// restore.
INSTANTIATE_TEST_SUITE_P(Stops, SquareWave,
                         ::testing::Values(SquareWaveCase{2000000, 4},   // 0, .5, 1, 1.5 s
                                           SquareWaveCase{1200000, 4},   // 0, .5, 1 s + restore
                                           SquareWaveCase{100000, 2}));  // 0 s + restore

TEST(SquareWave, EndsOnAbortRequested) {
    FakeMachine f;
    std::atomic<bool> stop{false};
    int naps = 0;
    runSquareWave(f.machine, 2, 500000, stop, [&] {
        f.counter.now += 100000;
        // Abort on the third nap, at 0.3 s, ends the wave before its 0.5 s toggle: the first
        // toggle and the restoring one on pin 2 (bit 0).
        if (++naps == 3) f.machine.flags.abortRequested = true;
    });
    EXPECT_EQ(naps, 3);
    EXPECT_EQ(portWrites(f.log), (std::vector<std::string>{"not 888 0", "not 888 0"}));
}

struct TrainCase {
    PulseTrain train;
    const char* stepName;  // "X+", "Z-" ...
    int32_t halfPeriodUs;
};

class PulseTrains : public ::testing::TestWithParam<TrainCase> {};

TEST_P(PulseTrains, MakeExactlyNStepsInTheDirectionAtTheRate) {
    FakeMachine f;
    const TrainCase& c = GetParam();
    const int a = index(c.train.axis);
    // The return value is the count of steps made, and each step moves the position by the
    // direction, so 7 X+ steps leave it at 7.
    EXPECT_EQ(runPulseTrain(f.machine, c.train, std::atomic<bool>{false}), c.train.steps);
    EXPECT_EQ(f.machine.state.position[a], c.train.direction * c.train.steps);
    EXPECT_EQ(f.machine.state.stepDelayUs, 25);  // restored
    EXPECT_EQ(f.stepOrder(), std::vector<std::string>(c.train.steps, c.stepName));
    // Each step waits twice, once per half period, and every wait is that half period.
    int waits = 0;
    for (const std::string& entry : f.log) {
        if (!entry.starts_with("wait ")) continue;
        ++waits;
        EXPECT_EQ(entry, "wait " + std::to_string(c.halfPeriodUs));
    }
    EXPECT_EQ(waits, 2 * c.train.steps);
}

// Half period is 1e6 / (2 * rate) µs: 1000 Hz gives 500, 30000 Hz gives 16.67, rounded up to 17; 2
// Hz gives 250000, beyond the limit, so kMaxStepDelayUs.
INSTANTIATE_TEST_SUITE_P(Axes, PulseTrains,
                         ::testing::Values(TrainCase{{AxisId::X, +1, 7, 1000.0}, "X+", 500},
                                           TrainCase{{AxisId::Y, -1, 5, 20000.0}, "Y-", 25},
                                           TrainCase{{AxisId::Z, -1, 3, 30000.0}, "Z-", 17},
                                           TrainCase{
                                               {AxisId::Z, +1, 2, 2.0}, "Z+", kMaxStepDelayUs}));

TEST(PulseTrain, StopsAfterTheStepInProgress) {
    FakeMachine f;
    // The display hook runs during the first step, so the abort lands while that step is in
    // progress and the train makes just that one step.
    f.display.nested = [&] { f.machine.flags.abortRequested = true; };
    EXPECT_EQ(runPulseTrain(f.machine, {AxisId::X, 1, 100, 1000.0}, std::atomic<bool>{false}), 1);
    EXPECT_EQ(f.machine.state.position[0], 1);
    EXPECT_EQ(f.machine.state.stepDelayUs, 25);
}

TEST(PulseTrain, MakesNoStepsOnAnUnusableRequest) {
    const PulseTrain requests[] = {
        {AxisId::X, 0, 10, 1000.0},  // no direction
        {AxisId::Y, 1, 0, 1000.0},   // no steps
        {AxisId::Y, 1, -4, 1000.0},  // negative count
        {AxisId::Z, 1, 10, 1000.0},  // Z without pulses per mm (below)
    };
    // Each request gets a fresh fake with Z's pulses per mm zeroed and step sizes derived again;
    // only the Z request depends on that.
    for (const PulseTrain& train : requests) {
        FakeMachine f;
        f.machine.state.settings.axis[2].pulsesPerMm = 0;
        deriveStepSizes(f.machine.state);
        EXPECT_EQ(runPulseTrain(f.machine, train, std::atomic<bool>{false}), 0);
        EXPECT_TRUE(portWrites(f.log).empty());
    }
}

TEST(PulseTrain, StepDelayFollowsTheRate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double rateHz;
        int32_t delayUs;
    } cases[] = {{1000.0, 500},          {20000.0, 25},
                 {30000.0, 17},          {1e7, 1},
                 {5.0, kMaxStepDelayUs}, {1.0, kMaxStepDelayUs},
                 {0.0, kMaxStepDelayUs}, {-50.0, kMaxStepDelayUs},
                 {nan, kMaxStepDelayUs}};
    // 1e7 Hz gives 0.05 µs, rounded up to 1; NaN, zero, negative and very slow rates all take the
    // longest delay.
    for (const auto& c : cases) EXPECT_EQ(stepDelayForRate(c.rateHz), c.delayUs) << c.rateHz;
}

}  // namespace
}  // namespace vorlath
