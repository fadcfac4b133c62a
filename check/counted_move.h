// A move's effect on the machine record in closed form: what executeMove leaves behind,
// without running its steps.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine/machine_state.h"
#include "core/machine/move.h"

namespace vorlath {

// Steps one move makes on each axis (X, Y, Z), signed by direction.
using AxisSteps = std::array<int64_t, 3>;

// Does to `state` what executeMove does on a machine with no abort and no handler that
// changes the record during the move: the same plan (steps of start and target, the range
// checks), then position += each axis's difference of target and start steps, wrapping as
// the step routine's counters do. RefusedRange changes nothing, as there. `moved` gets the
// signed steps of each axis; every step takes two half-periods of stepDelayUs.
MoveResult countMove(MachineState& state, AxisSteps& moved);

// The same, with the take-up pulses each axis makes before its steps (backlash.h) in
// `takeUp` (unsigned, made toward the axis's steps), noted in the record's backlash state as
// the step loop notes them.
MoveResult countMove(MachineState& state, AxisSteps& moved, AxisSteps& takeUp);

}  // namespace vorlath
