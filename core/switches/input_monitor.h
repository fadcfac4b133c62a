// The input monitor: reads the status register's inputs on the motion thread, before every
// step, and stops motion that an E-stop or a limit switch forbids.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/machine/port_bits.h"
#include "core/switches/io_settings.h"

namespace vorlath {

struct Machine;
struct PortSettings;
enum class AxisId : int;

// Why motion was last stopped by an input.
enum class InputStop : uint8_t { None, EStop, Limit };

// What the inputs said at the last reading, debounced, for the window (any thread).
struct InputSnapshot {
    uint8_t levels = 0;        // the five pins as read (bit 0 = pin 10 ... bit 4 = pin 15)
    uint8_t activeInputs = 0;  // the same bits, for inputs that are assigned and active
    bool eStop = false;
    bool limit[3]{};  // limit (or home-and-limit) switch of X, Y, Z active
    bool home[3]{};   // home switch (or home-and-limit) active
    bool probe = false;
    bool positionUnknown = false;  // a limit stopped motion; not yet homed or confirmed
    InputStop lastStop = InputStop::None;
    bool outputOn = false;  // the spindle/laser output as last driven
    bool anyLimit() const { return limit[0] || limit[1] || limit[2]; }
};

// Cadence and debounce: with any input assigned, the monitor reads the status register once
// before every step (one PPRSTATUS or inb, about 1 us on a real port: a small part of the
// shortest half-period), so a switch is seen before the next step and motion stops within
// one step of its closing. An E-stop or limit counts as active from the first reading that
// shows it (a stop never waits for a second reading) and as released only after
// kReleaseReadings readings in a row show it open, so a bouncing contact cannot let motion
// resume between bounces. The probe is not debounced: the touch-off latches Z at the first
// reading that shows contact.
// Without any input assigned nothing is read and every step is allowed, as without the
// monitor.
//
// Threads: everything but snapshot() and confirmPosition() belongs to the motion thread.
class InputMonitor {
public:
    static constexpr int kReleaseReadings = 3;

    // Before each step of `axis` toward `direction` (+1/-1): reads the inputs and says
    // whether the step may be made. A refused step sets the machine's abortRequested, the
    // stop cause, and switches the output off. While the E-stop is active no step is made;
    // while a limit of `axis` is active only steps away from its switch are.
    bool allowStep(Machine& machine, AxisId axis, int direction);
    // Reads and updates outside steps (the start of a job). Switches the output off while
    // the E-stop is active. True when anything changed.
    bool poll(Machine& machine);
    // The same from a copy of the settings, while the machine record is not the motion
    // thread's (between jobs); the caller switches the output off.
    bool poll(ParallelPortBits& port, const PortSettings& settings);

    // Homing: steps of `axis` toward its own home and limit switch are allowed (homing reads
    // the switch itself); -1 ends that.
    void setSwitchSearch(int axis) { searchAxis_ = axis; }
    // The raw (undebounced) state of input `index` at a fresh reading.
    bool readInput(Machine& machine, int index);
    // The direction `axis` moved when its limit switch closed, while it stays closed; 0 when
    // not known. A shared switch closed at the far end must first be left toward home.
    int limitToward(int axis) const { return limitToward_[axis]; }
    // Homing has set `axis`'s position: the position is known again when no axis needs it.
    void positionFound();
    // Homing ended without finding home: the position is unknown until homed or confirmed.
    void positionLost() { positionUnknown_.store(true); }

    // A ramped probing move: from arming, the first reading (before a step) that shows the
    // probe in contact latches Z's step count and asks the move to slow to a stop (it goes
    // on stepping while it decelerates, so where it stops lies beyond the latched point).
    void armProbe();
    void disarmProbe() { probeArmed_ = false; }
    bool probeLatched() const { return probeLatched_; }
    int32_t latchedZSteps() const { return latchedZ_; }

    // The stop cause of the current job (cleared at its start).
    InputStop jobStop() const { return jobStop_; }
    void startJob() { jobStop_ = InputStop::None; }

    // Any thread.
    InputSnapshot snapshot() const;
    // Window: the operator says the machine is where the readouts say.
    void confirmPosition() { positionUnknown_.store(false); }
    // Whoever drives the output pin says so here, for the window.
    void noteOutput(bool on) { outputOn_.store(on); }

private:
    void updateFrom(const IoSettings& io, uint8_t levels);
    void stop(Machine& machine, InputStop cause);
    void publish(const IoSettings& io);

    // Debounced state, motion thread.
    uint8_t levels_ = 0;
    uint8_t active_ = 0;                 // debounced, per input
    uint8_t openRun_[kInputPinCount]{};  // consecutive open readings of an active input
    int8_t limitToward_[3]{};  // direction the axis moved when its limit closed; 0: unknown
    int searchAxis_ = -1;
    bool probeArmed_ = false;
    bool probeLatched_ = false;
    int32_t latchedZ_ = 0;
    InputStop jobStop_ = InputStop::None;
    InputStop lastStop_ = InputStop::None;

    std::atomic<uint64_t> published_{0};
    std::atomic<bool> positionUnknown_{false};
    std::atomic<bool> outputOn_{false};
};

}  // namespace vorlath
