// Moves: X/Y by point-by-point comparison, then Z, from `start` to `target`.
#pragma once

#include <cstdint>

#include "core/machine.h"

namespace vorlath {

enum class MoveResult {
    Done,
    RefusedBusy,     // a move or jog is already running: nothing touched
    RefusedRange,    // a step count is not finite or leaves the 32-bit range: nothing moved
    Aborted,         // abortRequested ended the move early
};

// Converts start and target to steps, interpolates X/Y, then runs Z. Refused while another
// move or a jog runs (no field of the running move is touched). Does not change `start`.
MoveResult executeMove(Machine& machine);

// 1..4 by the signs of dx, dy (targetSteps - startSteps); 0 when neither changes.
int classifyQuadrant(const MachineState& state);

// Runs ex + ey steps of quadrant q (1..4), choosing X or Y by the sign of `deviation`.
void interpolateLine(Machine& machine, int quadrant);

// Runs zStepsRemaining steps of Z toward target[Z].
void moveZ(Machine& machine);

// Steps for `mm` on an axis of `stepSizeMm`: truncate(roundHalfEven(mm / stepSize, 0)).
// An unusable axis (step size not a finite value > 0) gives 0 steps. Returns false when
// the count is not finite or lies outside the signed 32-bit range.
bool millimetresToSteps(double mm, float stepSizeMm, int64_t& steps);

}  // namespace vorlath
