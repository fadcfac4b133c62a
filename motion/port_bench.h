// The port test bench: single-pin actions, a slow square wave on one pin and a pulse train
// on one axis, each run as a job on the motion thread so the window never writes the port.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/machine/machine.h"
#include "motion/latency_probe.h"

namespace vorlath {

// The data pins of the DB-25 connector: pin 2 is D0 ... pin 9 is D7.
inline constexpr int32_t kFirstDataPin = 2;
inline constexpr int32_t kLastDataPin = 9;

// What an axis uses a pin for, as the settings wire it.
struct PinRole {
    AxisId axis = AxisId::X;
    bool direction = false;  // false: the step line, true: the direction line
    bool operator==(const PinRole&) const = default;
};

// Every role `pin` carries under `settings`, in the order X step, X direction, Y step ...;
// empty for an unused pin. More than one role means two lines share the pin (a wiring
// mistake the operator should see).
std::vector<PinRole> rolesOfPin(const PortSettings& settings, int32_t pin);

// Asked between writes whether the test should end: the window's stop flag, or the
// machine's abortRequested (immediate stop, closing, a termination signal).
inline bool benchStopRequested(const Machine& machine, const std::atomic<bool>& stop) {
    return stop.load(std::memory_order_relaxed) ||
           machine.flags.abortRequested.load(std::memory_order_relaxed);
}

enum class PinAction : uint8_t { Set, Clear };

// One write: SetPortBit or ClrPortBit of `pin`'s bit at the port in force. A pin outside
// 2..9 or a port address of 0 writes nothing (the backends ignore such bits).
void writePin(Machine& machine, int32_t pin, PinAction action);

// Toggles `pin` at once and then every `halfPeriodUs` (500000 gives the 1 Hz square wave a
// driver's LED or a multimeter can follow) until `stop` or abortRequested. Between toggles
// the thread sleeps in short `nap`s (the motion thread has nothing else to do; a busy wait
// would burn a core for seconds) and looks at both flags after each, so a stop takes
// effect within one nap. On the way out the pin is toggled back once more when needed, so
// it ends at the level it had. Only NotPortBit of that one bit is written. Returns the
// number of toggles made, the restoring one included.
int64_t runSquareWave(Machine& machine, int32_t pin, int64_t halfPeriodUs,
                      const std::atomic<bool>& stop, const std::function<void()>& nap);

// The square wave's default nap: 2 ms of std::this_thread::sleep_for.
void napBriefly();

// A pulse train: `steps` steps of `axis` toward `direction` (+1 or -1) at `rateHz` steps
// per second.
struct PulseTrain {
    AxisId axis = AxisId::X;
    int direction = 1;
    int32_t steps = 0;
    double rateHz = 1000.0;
};

// The step delay (half-period, whole microseconds) of a step rate: round(1e6 / (2 * rate)),
// at least 1 us and at most kMaxStepDelayUs (so rates below 5 Hz run at 5 Hz). A rate that
// is not a positive number gives kMaxStepDelayUs.
int32_t stepDelayForRate(double rateHz);

// Runs the train through stepAxis with stepDelayUs set from the rate, so the position,
// the readouts and the tool path change exactly as for a jog; stepDelayUs is restored
// afterwards. Checks `stop` and abortRequested before every step. An axis without usable
// pulses per mm (step size 0), a direction other than +-1 or a count <= 0 makes no steps.
// Returns the number of steps made.
int32_t runPulseTrain(Machine& machine, const PulseTrain& train, const std::atomic<bool>& stop);

// The latency test as a motion job, on machine.counter: ends at its time, on `stop` or on
// abortRequested (looked at once per round, outside the measured spin; a termination signal
// raises it). The monitor shows running() meanwhile.
void runLatencyJob(Machine& machine, const LatencyTestOptions& options, LatencyMonitor& monitor,
                   const std::atomic<bool>& stop);

}  // namespace vorlath
