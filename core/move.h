// Moves: X/Y by point-by-point comparison, then Z, from `start` to `target`.
#pragma once

#include <cstdint>

#include "core/machine.h"

namespace vorlath {

enum class MoveResult {
    Done,
    RefusedBusy,   // a move or jog is already running: nothing touched
    RefusedRange,  // a step count is not finite or leaves the 32-bit range: nothing moved
    Aborted,       // abortRequested ended the move early
};

// Converts start and target to steps, interpolates X/Y, then runs Z. Refused while another
// move or a jog runs (no field of the running move is touched). Does not change `start`.
MoveResult executeMove(Machine& machine);

// The X/Y direction of a move, by the signs of dx and dy (targetSteps - startSteps). Each
// quadrant takes the half-axis at its start counter-clockwise: First dx > 0, dy >= 0;
// Second dx <= 0, dy > 0; Third dx < 0, dy <= 0; Fourth dx >= 0, dy < 0.
enum class Quadrant { None, First, Second, Third, Fourth };

// The quadrant of the current move; None when neither X nor Y changes.
Quadrant classifyQuadrant(const MachineState& state);

// Runs ex + ey steps of `quadrant`, choosing X or Y by the sign of `deviation`; nothing
// for Quadrant::None.
void interpolateLine(Machine& machine, Quadrant quadrant);

// Runs zStepsRemaining steps of Z toward targetSteps[Z] (up when it lies above startSteps[Z]).
void moveZ(Machine& machine);

// Steps for `mm` on an axis of `stepSizeMm`: truncate(roundHalfEven(mm / stepSize, 0)).
// An unusable axis (step size not a finite value > 0) gives 0 steps. Returns false when
// the count is not finite or lies outside the signed 32-bit range.
bool millimetresToSteps(double mm, float stepSizeMm, int64_t& steps);

}  // namespace vorlath
