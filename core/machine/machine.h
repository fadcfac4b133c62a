// The machine: its record plus the seams through which motion reaches the world.
#pragma once

#include <atomic>

#include "core/machine/event_pump.h"
#include "core/machine/held_move.h"
#include "core/machine/machine_state.h"
#include "core/machine/monotonic_counter.h"
#include "core/machine/port_bits.h"
#include "core/machine/step_display.h"
#include "core/ramps/ramp_run.h"
#include "core/switches/input_monitor.h"

namespace vorlath {

// Which motions are in progress. Every entry point that starts motion checks these first,
// so a core function called while another motion runs on the same thread is refused rather
// than interleaved. The first three belong to the thread that steps. abortRequested may be
// set from another thread (the window's immediate stop or close) or from a termination
// signal's handler; every step loop reads it before each step, so the motion ends once the
// step in progress has completed its pulse.
struct MotionFlags {
    bool moveRunning = false;  // executeMove is on the stack
    bool jogRunning = false;   // jogAxis is on the stack
    bool runActive = false;    // the program runner's loop is on the stack
    std::atomic<bool> abortRequested{false};
    // Set from another thread (the window's pause, with the ramps' slow-to-stop request that
    // ends the move): the run then waits before its next line (see requestPause).
    std::atomic<bool> pauseRequested{false};
};

// Holds one of MotionFlags' stack flags set for its own lifetime: the flag says that
// motion is on the stack, and it is cleared however the motion ends.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

// Exactly one per process, owned by the application; tests build their own in one line:
//   Machine m{port, counter, display, pump};
struct Machine {
    ParallelPortBits& port;
    MonotonicCounter& counter;
    StepDisplay& display;
    EventPump& pump;
    MachineState state{};
    MotionFlags flags{};
    RampRun ramp{};  // junction speeds in, timing figures out; idle without ramps
    // Reads the switches before every step; null: no inputs are read (tests, dry runs).
    InputMonitor* inputs = nullptr;
    HeldMove held{};  // a move paused part of the way (see pause_resume.h)

    bool motionRunning() const { return flags.moveRunning || flags.jogRunning; }
};

}  // namespace vorlath
