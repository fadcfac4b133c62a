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

// The requests that reach a motion from outside while it steps. Either may be set from
// another thread: abortRequested by the window's immediate stop or close, or by a
// termination signal's handler; pauseRequested by the window's pause. Every step loop reads
// abortRequested before each step, so the motion ends once the step in progress has
// completed its pulse. Nothing else reaches a motion while it steps: one motion runs at a
// time, and the window's other requests wait for it or are refused (see MotionSession).
struct MotionFlags {
    std::atomic<bool> abortRequested{false};
    // With the ramps' slow-to-stop request that ends the move: the run then waits before
    // its next line (see requestPause).
    std::atomic<bool> pauseRequested{false};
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
};

}  // namespace vorlath
