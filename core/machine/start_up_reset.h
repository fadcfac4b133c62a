// The machine record's derived step sizes and its state at start-up.
#pragma once

#include "core/machine/machine_state.h"

namespace vorlath {

// roundHalfEven(1 / pulsesPerMm, 5) mm per step. An axis with pulsesPerMm <= 0 gets step
// size 0, which every motion routine treats as "no usable axis: make no steps".
float stepSizeFor(int32_t pulsesPerMm);

// stepSizeMm[a] = stepSizeFor(settings.axis[a].pulsesPerMm); run whenever the record's
// settings change.
void deriveStepSizes(MachineState& state);

// The machine record as the controller starts with it once the port settings are loaded:
// start X/Y 0, the given G-code scale, the step delay of the maximum feed speed, step sizes
// from the pulses per mm, and every position counter 0.
void resetForStartUp(MachineState& state, float scale);

}  // namespace vorlath
