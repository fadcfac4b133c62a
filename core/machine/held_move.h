// A move held part of the way by a pause: everything needed to finish it later with exactly
// the steps it would have made without the pause.
#pragma once

#include <cstdint>

#include "core/machine/machine_state.h"

namespace vorlath {

// The interpolation's own state at the pause (not a re-plan from the point reached), so the
// finished move makes exactly the steps, in exactly the order, of an uninterrupted one.
struct HeldMove {
    bool active = false;                   // a move waits to be finished
    int32_t pausedPosition[kAxisCount]{};  // where the tool stood at the pause, in steps
    int32_t startSteps[kAxisCount]{};      // the held move's plan, in steps
    int32_t targetSteps[kAxisCount]{};
    int32_t moveStartPosition[kAxisCount]{};  // position when the held move began
    int32_t remaining = 0;                    // X/Y interpolation steps still to run
    int32_t deviation = 0;                    // the interpolation's deviation F at the pause
    int32_t ex = 0, ey = 0;                   // |dx|, |dy| of the held move, in steps
    int32_t zStepsRemaining = 0;              // Z steps still to run
    int32_t stepDelayUs = 0;                  // the held move's speed
};

}  // namespace vorlath
