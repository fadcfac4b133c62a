// How fast homing steps in each phase, read from the port: every data-register change is
// stamped with the virtual counter, so the time between two rising edges of a step line is
// exactly the step period the core waited for. The latch speed is what makes homing
// repeatable; a latch at the search speed would still find the switch.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/machine/step_delay.h"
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

// The step period the core uses for a configured speed (two half periods of its delay).
int64_t periodUsFor(const PortSettings& settings, int32_t speedMmPerMin) {
    return static_cast<int64_t>(1e6 / configuredStepRateHz(settings, speedMmPerMin));
}

TEST(HomingSpeed, SearchesAtTheSearchSpeedAndLatchesAtTheLatchSpeed) {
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
    homing.searchMmPerMin = 500;
    homing.latchMmPerMin = 25;
    machine.state.stepDelayUs = 25;
    machine.inputs = &monitor;
    StampedPort stamped(counter);
    port.setObserver(&stamped);
    sim.setSettings(machine.state.settings);
    sim.attach(port);  // passes every change on to `stamped`

    ASSERT_EQ(homeMachine(machine).outcome, HomingOutcome::Done);

    const int64_t searchUs = periodUsFor(machine.state.settings, homing.searchMmPerMin);
    const int64_t latchUs = periodUsFor(machine.state.settings, homing.latchMmPerMin);
    ASSERT_NE(searchUs, latchUs);
    // X steps on pin 2 (bit 0), its direction on pin 3 (bit 1): toward the switch, back off,
    // toward it again to latch, pull off.
    const std::vector<StepRun> runs = stepRuns(stamped.changes, 0, 1);
    ASSERT_EQ(runs.size(), 4u);
    const struct {
        const char* phase;
        int64_t periodUs;
    } expected[] = {
        {"search", searchUs}, {"back-off", searchUs}, {"latch", latchUs}, {"pull-off", searchUs}};
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_FALSE(runs[i].periodsUs.empty()) << expected[i].phase;
        for (const int64_t periodUs : runs[i].periodsUs) {
            ASSERT_EQ(periodUs, expected[i].periodUs)
                << expected[i].phase << " (search " << searchUs << " us, latch " << latchUs
                << " us per step)";
        }
    }
    EXPECT_EQ(runs[0].directionHigh, runs[2].directionHigh);
    EXPECT_NE(runs[0].directionHigh, runs[1].directionHigh);
}

}  // namespace
}  // namespace vorlath
