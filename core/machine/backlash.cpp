// Take-up counts from the play and the direction each axis last moved in.
#include "core/machine/backlash.h"

#include <algorithm>

#include "core/machine/move.h"

namespace vorlath {

int32_t backlashSteps(const MachineState& state, int axis) {
    const float mm = state.settings.backlash.mm[axis];
    if (!(mm > 0.0f)) return 0;
    // Rounded as a coordinate is; a play beyond the step range takes up nothing.
    int64_t steps = 0;
    if (!millimetresToSteps(mm, state.stepSizeMm[axis], steps)) return 0;
    return static_cast<int32_t>(steps);
}

int32_t takeUpNeeded(const MachineState& state, int axis, int direction) {
    const int32_t play = backlashSteps(state, axis);
    if (play == 0) return 0;
    const BacklashState& b = state.backlash;
    const int64_t made = int64_t{b.takeUpMade[axis]} * direction;  // toward `direction`
    // Same way as the last real step: only take-up pulses made the other way since are
    // undone. Otherwise (a reversal, or no step yet) the whole play, less what is made.
    const int64_t need = b.lastDirection[axis] == direction ? -made : play - made;
    return static_cast<int32_t>(std::clamp<int64_t>(need, 0, play));
}

}  // namespace vorlath
