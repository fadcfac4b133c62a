// How fast homing steps in each phase, read from the port: every data-register change is
// stamped with the virtual counter, so the time between two rising edges of a step line is
// exactly the step period the core waited for. The latch speed is what makes homing
// repeatable; a latch at the search speed would still find the switch.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/switches/homing.h"
#include "core/switches/input_monitor.h"
#include "platform/simulated_machine.h"
#include "platform/virtual_counter.h"
#include "tests/support/sample_settings.h"

namespace vorlath {
namespace {

// Every change of the data register, stamped with the counter.
class StampedPort final : public PortObserver {
public:
    struct Change {
        int64_t atUs;
        uint8_t value;
    };
    explicit StampedPort(MonotonicCounter& counter) : counter_(counter) {}
    void dataChanged(int32_t, uint8_t value) override {
        changes.push_back({counter_.count(), value});
    }
    std::vector<Change> changes;

private:
    MonotonicCounter& counter_;
};

// Consecutive steps of one axis in one direction: the periods between their rising edges.
struct StepRun {
    bool directionHigh;
    std::vector<int64_t> periodsUs;
};

// Splits the rising edges of `stepBit` into runs of one direction level (`dirBit`).
std::vector<StepRun> stepRuns(const std::vector<StampedPort::Change>& changes, int stepBit,
                              int dirBit) {
    std::vector<StepRun> runs;
    uint8_t previous = 0;
    int64_t lastEdgeUs = 0;
    for (const StampedPort::Change& c : changes) {
        const bool rising = ((c.value >> stepBit) & 1) && !((previous >> stepBit) & 1);
        previous = c.value;
        if (!rising) continue;
        const bool dir = (c.value >> dirBit) & 1;
        if (runs.empty() || runs.back().directionHigh != dir) {
            runs.push_back({dir, {}});
        } else {
            runs.back().periodsUs.push_back(c.atUs - lastEdgeUs);
        }
        lastEdgeUs = c.atUs;
    }
    return runs;
}

// The step period of a speed in mm/min at 400 pulses per mm: the speeds are typed as the
// axis's real speed.
double periodUsOf(int32_t speedMmPerMin) { return 60e6 / (speedMmPerMin * 400.0); }

// Unramped every step of a phase comes at its typed speed (within 2 %); with a ramp on X
// and a start speed between the latch and the search speeds, the search, back-off and
// pull-off ramp up to the search speed and cruise at it, never faster, and the latch runs
// at its speed unramped.
TEST(HomingSpeed, SearchesAtTheSearchSpeedAndLatchesAtTheLatchSpeed) {
    for (const bool ramped : {false, true}) {
        SCOPED_TRACE(ramped ? "ramped" : "unramped");
        SimulatedPort port;
        VirtualCounter counter;
        NullStepDisplay display;
        NullEventPump pump;
        Machine machine{port, counter, display, pump};
        InputMonitor monitor;
        SimulatedMachineLayout layout;
        layout.startMm[0] = 3.0;  // 3 mm from the X home switch at 0
        layout.minMm[0] = 0.0;
        SimulatedMachine sim(layout);

        machine.state = test::sampleMachine();
        HomingSettings& homing = machine.state.settings.io.homing;
        machine.state.settings.io.inputs[0] = {InputRole::HomeX, false};
        homing.order[0] = 'X';
        homing.order[1] = '\0';
        homing.searchMmPerMin = 300;
        homing.latchMmPerMin = 25;
        if (ramped) machine.state.settings.ramps.axis[0] = {300, 60};
        machine.state.stepDelayUs = 25;
        machine.inputs = &monitor;
        StampedPort stamped(counter);
        port.setObserver(&stamped);
        sim.setSettings(machine.state.settings);
        sim.attach(port);  // passes every change on to `stamped`

        ASSERT_EQ(homeMachine(machine).outcome, HomingOutcome::Done);
        EXPECT_EQ(machine.state.stepDelayUs, 25);  // the delay in force is kept

        const double searchUs = periodUsOf(homing.searchMmPerMin);
        const double latchUs = periodUsOf(homing.latchMmPerMin);
        // X steps on pin 2 (bit 0), its direction on pin 3 (bit 1): toward the switch, back
        // off, toward it again to latch, pull off.
        const std::vector<StepRun> runs = stepRuns(stamped.changes, 0, 1);
        ASSERT_EQ(runs.size(), 4u);
        const struct {
            const char* phase;
            double periodUs;
            bool ramps;
        } expected[] = {{"search", searchUs, ramped},
                        {"back-off", searchUs, ramped},
                        {"latch", latchUs, false},
                        {"pull-off", searchUs, ramped}};
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(expected[i].phase);
            ASSERT_GT(runs[i].periodsUs.size(), 10u);
            const double want = expected[i].periodUs;
            for (const int64_t periodUs : runs[i].periodsUs) {
                EXPECT_GE(static_cast<double>(periodUs), want * 0.98);
                if (!expected[i].ramps) {
                    EXPECT_LE(static_cast<double>(periodUs), want * 1.02);
                }
            }
            // Ramped, it cruises at the typed speed in the middle of the phase and starts
            // and ends at the start speed (60 mm/min: 2500 us), not at the search speed.
            const std::vector<int64_t>& p = runs[i].periodsUs;
            EXPECT_NEAR(static_cast<double>(p[p.size() / 2]), want, want * 0.02);
            if (expected[i].ramps) {
                EXPECT_NEAR(static_cast<double>(p.front()), 2500.0, 2.0);
            }
        }
        EXPECT_EQ(runs[0].directionHigh, runs[2].directionHigh);
        EXPECT_NE(runs[0].directionHigh, runs[1].directionHigh);
    }
}

}  // namespace
}  // namespace vorlath
