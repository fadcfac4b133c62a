// Moves: X/Y by point-by-point comparison, then Z, from `start` to `target`.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vorlath {

enum class MoveResult {
    Done,
    RefusedRange,  // a step count is not finite or leaves the 32-bit range: nothing moved
    Aborted,       // abortRequested ended the move early
    Held,          // a slow-to-stop request ended it early at the start speed; the rest is
                   // in remaining / zStepsRemaining, and finishMove runs it
};

// The whole move in steps, checked before any field of the machine is written. Every axis
// is converted from its absolute start and target (program units times the scale for X
// and Y, millimetres for Z, which is not scaled), so each move ends on the rounded target
// and rounding never adds up over a program.
struct MovePlan {
    int64_t startX = 0, startY = 0, startZ = 0, targetX = 0, targetY = 0, targetZ = 0;
};

// The plan of the move from `start` to `target`; false when a step count is not finite,
// leaves the 32-bit range, or X and Y together or Z alone would need more than INT32_MAX
// steps. executeMove and the program check's counted moves both plan with it.
bool planMove(const MachineState& state, MovePlan& plan);

// startSteps and targetSteps from the plan.
void setPlannedSteps(MachineState& state, const MovePlan& plan);

// Converts start and target to steps, interpolates X/Y, then runs Z. Does not change `start`.
MoveResult executeMove(Machine& machine);

// Runs the rest of a move that ended Held: the interpolation from where it stood (its
// deviation and remaining), then the Z steps left, ramping afresh from the start speed.
MoveResult finishMove(Machine& machine);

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

// Steps for `mm` on an axis of `stepSizeMm`: truncate(roundHalfEven(mm / stepSizeMm, 0)).
// An unusable axis (step size not a finite value > 0) gives 0 steps. Returns false when
// the count is not finite or lies outside the signed 32-bit range.
bool millimetresToSteps(double mm, float stepSizeMm, int64_t& steps);

// A scale within kScaleTolerance of 0, or not finite, cannot be divided by: nothing that
// turns machine steps back into program units (return to origin, placing the program at
// the tool) uses it.
inline constexpr double kScaleTolerance = 1e-7;
bool scaleIsUnusable(float scale);

// The inverse of planMove after a move ended part of the way (an immediate stop): start
// and target become the point the tool stands on, so the next line plans from there. The
// point is the move's start plus the steps made since it began (moveStartPosition), in
// program units for X and Y (divided by the scale; an unusable scale leaves them) and on
// Z's step for Z, so the next move's rounding gives exactly the step the tool stands on,
// even where the start lay half-way between two. An axis without a usable step size, or
// whose point is no finite float, keeps its start and target. Nothing when no steps were
// left (the move had ended).
void placeProgramAtTool(MachineState& state);

}  // namespace vorlath
