// The port test bench's jobs: pin writes, the square wave and the pulse train.
#include "motion/port_bench.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "core/machine/step_delay.h"
#include "core/machine/step_output.h"

namespace vorlath {

// Gathers each role the pin has across all axes: {axis, false} when it is that axis's step pin,
// {axis, true} when it is its direction pin. A pin wired to several roles gives several entries;
// an unused pin gives an empty vector.
std::vector<PinRole> rolesOfPin(const PortSettings& settings, int32_t pin) {
    std::vector<PinRole> roles;
    for (int a = 0; a < kAxisCount; ++a) {
        const AxisSettings& wiring = settings.axis[a];
        if (wiring.stepPin == pin) roles.push_back({static_cast<AxisId>(a), false});
        if (wiring.dirPin == pin) roles.push_back({static_cast<AxisId>(a), true});
    }
    return roles;
}

// Any action other than Set clears the bit. The write goes to the port address of the settings in
// force.
void writePin(Machine& machine, int32_t pin, PinAction action) {
    const int32_t port = machine.state.settings.portAddress;
    const int32_t bit = bitOfPin(pin);
    if (action == PinAction::Set) {
        machine.port.SetPortBit(port, bit);
    } else {
        machine.port.ClrPortBit(port, bit);
    }
}

void napBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

int64_t runSquareWave(Machine& machine, int32_t pin, int64_t halfPeriodUs,
                      const std::atomic<bool>& stop, const std::function<void()>& nap) {
    MonotonicCounter& counter = machine.counter;
    const int32_t bit = bitOfPin(pin);
    // One half period in counter ticks. For example, a 10 MHz counter and 500 µs gives 10e6 / 1e6
    // * 500 = 5000 ticks.
    const int64_t halfPeriodTicks = static_cast<int64_t>(static_cast<double>(counter.frequency()) /
                                                         1e6 * static_cast<double>(halfPeriodUs));
    int64_t toggles = 0;
    int64_t next = counter.count();
    while (!benchStopRequested(machine, stop)) {
        // Until the deadline the thread naps, or spins when no nap is given.
        if (counter.count() < next) {
            if (nap) nap();
            continue;
        }
        machine.port.NotPortBit(machine.state.settings.portAddress, bit);
        ++toggles;
        // Each deadline is set from the one before it, not from the time of the toggle, so a late
        // toggle does not shift the later ones.
        next += halfPeriodTicks;
    }
    if (toggles % 2 != 0) {  // back to the level it had before the wave
        machine.port.NotPortBit(machine.state.settings.portAddress, bit);
        ++toggles;
    }
    return toggles;
}

int32_t stepDelayForRate(double rateHz) {
    // A zero, negative, NaN or infinite rate gives the longest delay. `!(rateHz > 0.0)` also
    // catches NaN.
    if (!(rateHz > 0.0) || !std::isfinite(rateHz)) return kMaxStepDelayUs;
    // The delay is half a step period. For example, 1000 Hz gives 1e6 / 2000 = 500 µs, which is
    // then clamped to 1..kMaxStepDelayUs.
    const double halfPeriodUs = std::round(1e6 / (2.0 * rateHz));
    if (halfPeriodUs < 1.0) return 1;
    if (halfPeriodUs > kMaxStepDelayUs) return kMaxStepDelayUs;
    return static_cast<int32_t>(halfPeriodUs);
}

int32_t runPulseTrain(Machine& machine, const PulseTrain& train, const std::atomic<bool>& stop) {
    MachineState& state = machine.state;
    // Only ±1 moves, and an axis without a positive step size makes no steps. Either case returns
    // 0.
    if (train.direction != 1 && train.direction != -1) return 0;
    if (!(state.stepSizeMm[index(train.axis)] > 0.0f)) return 0;  // unconfigured: no steps

    // stepAxis paces by state.stepDelayUs, so the train's rate replaces it only for this loop. The
    // machine's own delay is restored afterwards.
    const int32_t savedDelayUs = state.stepDelayUs;
    state.stepDelayUs = stepDelayForRate(train.rateHz);
    int32_t made = 0;
    while (made < train.steps && !benchStopRequested(machine, stop)) {
        stepAxis(machine, train.axis, train.direction);
        ++made;
    }
    state.stepDelayUs = savedDelayUs;
    // Returns the steps made, which is fewer than train.steps when a stop came first.
    return made;
}

void runLatencyJob(Machine& machine, const LatencyTestOptions& options, LatencyMonitor& monitor,
                   const std::atomic<bool>& stop) {
    // The monitor shows running for as long as the test lasts. The test goes on while no bench
    // stop is asked for.
    monitor.setRunning(true);
    runLatencyTest(machine.counter, options, monitor,
                   [&] { return !benchStopRequested(machine, stop); });
    monitor.setRunning(false);
}

}  // namespace vorlath
