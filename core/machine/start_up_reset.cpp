// Step sizes from the pulses per mm, and the record's reset once the settings are loaded.
#include "core/machine/start_up_reset.h"

#include "core/machine/step_delay.h"
#include "core/numbers.h"

namespace vorlath {

float stepSizeFor(int32_t pulsesPerMm) {
    return pulsesPerMm > 0
               ? static_cast<float>(roundHalfEven(1.0 / static_cast<double>(pulsesPerMm), 5))
               : 0.0f;
}

void deriveStepSizes(MachineState& state) {
    for (int a = 0; a < kAxisCount; ++a) {
        state.stepSizeMm[a] = stepSizeFor(state.settings.axis[a].pulsesPerMm);
    }
}

void resetForStartUp(MachineState& state, float scale) {
    state.start[index(AxisId::X)] = 0.0f;
    state.start[index(AxisId::Y)] = 0.0f;
    state.scale = scale;
    state.stepDelayUs = stepDelayFor(state.settings, state.settings.maxFeedSpeed);
    deriveStepSizes(state);
    for (int32_t& steps : state.position) steps = 0;
}

}  // namespace vorlath
