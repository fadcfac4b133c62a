// The shuttle test: back where it started, the record as it was, the axis ramped.
#include "motion/axis_shuttle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/machine/start_up_reset.h"
#include "platform/simulated_port.h"
#include "platform/virtual_counter.h"
#include "tests/support/sample_settings.h"

namespace vorlath {
namespace {

class QuietPump final : public EventPump {
public:
    void processPendingEvents() override {}
};

TEST(AxisShuttle, EndsWhereItStartedAndLeavesTheRecordAsItWas) {
    SimulatedPort port;
    VirtualCounter clock;
    NullStepDisplay display;
    QuietPump pump;
    Machine machine{port, clock, display, pump};
    machine.state = test::sampleMachine();
    machine.state.settings.ramps.axis[1] = {0, 30};  // Y's start speed is kept, no ramp
    machine.state.position[1] = 123;
    machine.state.target[0] = 7.5f;
    const MachineState before = machine.state;
    std::atomic<bool> stop{false};

    // 2 mm of Y (800 steps) at 1200 mm/min (8000 steps/s), 100 mm/s^2, three times.
    const ShuttleResult result = runShuttle(machine, {AxisId::Y, 2.0, 1200, 100, 3}, stop);
    EXPECT_EQ(result.cyclesDone, 3);
    EXPECT_EQ(result.stepsMade, 6 * 800);
    EXPECT_TRUE(result.backAtStart);
    EXPECT_EQ(machine.state.position[1], 123);
    EXPECT_EQ(machine.state.settings, before.settings);
    EXPECT_EQ(machine.state.target[0], 7.5f);
    EXPECT_EQ(machine.state.stepDelayUs, before.stepDelayUs);
    // Ramped: from 200 steps/s (30 mm/min) at 40,000 steps/s^2, 800 steps never reach
    // 8000 steps/s; the first two steps and the last hold the start speed, and over the
    // 797 between acceleration and deceleration meet at sqrt(40000 * 797 + 200^2); a move
    // takes well over the 0.1 s it would at full speed.
    EXPECT_NEAR(machine.ramp.health.peakStepsPerS[0], std::sqrt(40000.0 * 797 + 40000.0), 1e-6);
    EXPECT_GT(clock.count(), 6 * 250000);
    EXPECT_EQ(machine.ramp.health.minIntervalViolations, 0);

    stop = true;
    EXPECT_EQ(runShuttle(machine, {AxisId::Y, 2.0, 1200, 100, 3}, stop).cyclesDone, 0);
}

}  // namespace
}  // namespace vorlath
