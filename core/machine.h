// The machine: its record plus the seams through which motion reaches the world.
#pragma once

#include "core/event_pump.h"
#include "core/machine_state.h"
#include "core/monotonic_counter.h"
#include "core/port_bits.h"
#include "core/step_display.h"

namespace vorlath {

// Which motions are in progress. Handlers run nested inside steps, so every entry point
// that starts motion checks these first: one move at a time, never a jog inside a jog.
struct MotionFlags {
    bool moveRunning = false;     // executeMove is on the stack
    bool jogRunning = false;      // jogAxis is on the stack
    bool runActive = false;       // the program runner's loop is on the stack
    bool abortRequested = false;  // set when the window closes: every loop ends at its next step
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

    bool motionRunning() const { return flags.moveRunning || flags.jogRunning; }
};

}  // namespace vorlath
