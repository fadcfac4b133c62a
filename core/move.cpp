// Straight moves: X/Y interpolated point by point, then Z on its own.
#include "core/move.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers.h"
#include "core/output_pin.h"
#include "core/step_output.h"

namespace vorlath {

namespace {

constexpr int X = index(AxisId::X);
constexpr int Y = index(AxisId::Y);
constexpr int Z = index(AxisId::Z);

}  // namespace

bool planMove(const MachineState& s, MovePlan& plan) {
    const double scale = s.scale;
    // X and Y are multiplied by the G-code scale before conversion and Z is not; if any conversion
    // fails, the whole move is refused and the machine record is left unchanged.
    if (!millimetresToSteps(static_cast<double>(s.start[X]) * scale, s.stepSizeMm[X],
                            plan.startX) ||
        !millimetresToSteps(static_cast<double>(s.start[Y]) * scale, s.stepSizeMm[Y],
                            plan.startY) ||
        !millimetresToSteps(static_cast<double>(s.target[X]) * scale, s.stepSizeMm[X],
                            plan.targetX) ||
        !millimetresToSteps(static_cast<double>(s.target[Y]) * scale, s.stepSizeMm[Y],
                            plan.targetY) ||
        !millimetresToSteps(s.start[Z], s.stepSizeMm[Z], plan.startZ) ||
        !millimetresToSteps(s.target[Z], s.stepSizeMm[Z], plan.targetZ)) {
        return false;
    }
    // ex + ey must fit `remaining`, |dz| `zStepsRemaining`.
    const int64_t steps =
        std::llabs(plan.targetX - plan.startX) + std::llabs(plan.targetY - plan.startY);
    return steps <= INT32_MAX && std::llabs(plan.targetZ - plan.startZ) <= INT32_MAX;
}

void setPlannedSteps(MachineState& s, const MovePlan& plan) {
    s.startSteps[X] = static_cast<int32_t>(plan.startX);
    s.startSteps[Y] = static_cast<int32_t>(plan.startY);
    s.startSteps[Z] = static_cast<int32_t>(plan.startZ);
    s.targetSteps[X] = static_cast<int32_t>(plan.targetX);
    s.targetSteps[Y] = static_cast<int32_t>(plan.targetY);
    s.targetSteps[Z] = static_cast<int32_t>(plan.targetZ);
}

bool scaleIsUnusable(float scale) {
    return !std::isfinite(scale) || std::fabs(scale) <= kScaleTolerance;
}

void placeProgramAtTool(MachineState& s) {
    // When no steps of a move remain there is nothing to do; otherwise start and target become
    // where the tool actually stands.
    if (s.remaining <= 0 && s.zStepsRemaining <= 0) return;
    for (int a = 0; a < kAxisCount; ++a) {
        const bool z = a == Z;
        const double divisor = z ? 1.0 : static_cast<double>(s.scale);
        const double step = s.stepSizeMm[a];
        // An axis whose steps or scale cannot be converted back keeps its start and target.
        if (!(step > 0.0) || (!z && scaleIsUnusable(s.scale))) continue;
        // The steps made since the move began, times the step size, are divided by the scale for X
        // and Y to get program units: start 5, 100 steps of 0.01 mm and scale 2 give 5.5.
        const double made = static_cast<double>(s.position[a]) - s.moveStartPosition[a];
        const double from = z ? static_cast<double>(s.startSteps[a]) * step : s.start[a];
        const float at = toStoredFloat(from + made * step / divisor);
        if (!std::isfinite(at)) continue;
        s.start[a] = at;
        s.target[a] = at;
    }
    s.remaining = 0;
    s.zStepsRemaining = 0;
}

bool millimetresToSteps(double mm, float stepSizeMm, int64_t& steps) {
    steps = 0;
    // steps is set to 0 first, so an unusable axis reports success with no steps.
    if (!(stepSizeMm > 0.0f) || !std::isfinite(stepSizeMm)) return true;  // unusable axis
    // Ties go to the even count: 1.25 mm at 0.5 mm per step is 2.5 and gives 2; 1.75 mm is 3.5 and
    // gives 4.
    const double rounded = roundHalfEven(mm / static_cast<double>(stepSizeMm), 0);
    if (!std::isfinite(rounded) || rounded > 2147483647.0 || rounded < -2147483648.0) return false;
    steps = static_cast<int64_t>(rounded);
    return true;
}

MoveResult executeMove(Machine& machine) {
    // This check comes before syncOutput, so a refused call changes nothing.
    if (machine.motionRunning()) return MoveResult::RefusedBusy;
    syncOutput(machine);  // M3/M5 of the line act before its move
    MachineState& s = machine.state;
    MovePlan plan;
    // Planning comes before the running flag is set and before the record is written, so a refused
    // range leaves both untouched.
    if (!planMove(s, plan)) return MoveResult::RefusedRange;

    ScopedFlag running(machine.flags.moveRunning);
    // Saving these positions lets placeProgramAtTool count the steps actually made if the move
    // ends early.
    for (int a = 0; a < kAxisCount; ++a) s.moveStartPosition[a] = s.position[a];
    setPlannedSteps(s, plan);

    const Quadrant quadrant = classifyQuadrant(s);
    if (quadrant != Quadrant::None) interpolateLine(machine, quadrant);

    // Z is set up only after X and Y finish; if an abort ended them, moveZ sees the flag and makes
    // no Z step.
    s.zStepsRemaining = static_cast<int32_t>(std::llabs(plan.targetZ - plan.startZ));
    moveZ(machine);
    // An abort raised after the last step still reports Aborted.
    return machine.flags.abortRequested ? MoveResult::Aborted : MoveResult::Done;
}

Quadrant classifyQuadrant(const MachineState& s) {
    // The differences are taken in 64 bits, because counts at opposite ends of the 32-bit range
    // would overflow int32.
    const int64_t dx = int64_t{s.targetSteps[X]} - s.startSteps[X];
    const int64_t dy = int64_t{s.targetSteps[Y]} - s.startSteps[Y];
    // dx 3, dy 0 is First; dx 0, dy 5 is Second; both 0 fall through to None.
    if (dx > 0 && dy >= 0) return Quadrant::First;
    if (dx <= 0 && dy > 0) return Quadrant::Second;
    if (dx < 0 && dy <= 0) return Quadrant::Third;
    if (dx >= 0 && dy < 0) return Quadrant::Fourth;
    return Quadrant::None;
}

void interpolateLine(Machine& machine, Quadrant quadrant) {
    MachineState& s = machine.state;
    s.ex = static_cast<int32_t>(std::llabs(int64_t{s.targetSteps[X]} - s.startSteps[X]));
    s.ey = static_cast<int32_t>(std::llabs(int64_t{s.targetSteps[Y]} - s.startSteps[Y]));
    // This sum fits in int32 because planMove refused any move whose ex + ey exceeds INT32_MAX.
    s.remaining = s.ex + s.ey;
    s.deviation = 0;
    // The sign of the deviation F says which side of the ideal line the tool is on; each
    // step goes along the axis that brings it back. |F| stays within max(ex, ey).
    while (s.remaining > 0 && !machine.flags.abortRequested) {
        // Trace for First with ex 2, ey 1: F starts at 0, so X steps and F becomes -1; then Y
        // steps and F becomes 1; then X steps and F returns to 0, ending at (2, 1).
        const bool ahead = s.deviation >= 0;
        switch (quadrant) {
            case Quadrant::First:
                if (ahead) {
                    stepAxis(machine, AxisId::X, +1);
                    s.deviation -= s.ey;
                } else {
                    stepAxis(machine, AxisId::Y, +1);
                    s.deviation += s.ex;
                }
                break;
            case Quadrant::Second:
                if (ahead) {
                    stepAxis(machine, AxisId::Y, +1);
                    s.deviation -= s.ex;
                } else {
                    stepAxis(machine, AxisId::X, -1);
                    s.deviation += s.ey;
                }
                break;
            case Quadrant::Third:
                if (ahead) {
                    stepAxis(machine, AxisId::X, -1);
                    s.deviation -= s.ey;
                } else {
                    stepAxis(machine, AxisId::Y, -1);
                    s.deviation += s.ex;
                }
                break;
            case Quadrant::Fourth:
                if (ahead) {
                    stepAxis(machine, AxisId::Y, -1);
                    s.deviation -= s.ex;
                } else {
                    stepAxis(machine, AxisId::X, +1);
                    s.deviation += s.ey;
                }
                break;
            case Quadrant::None:
                return;
        }
        s.remaining -= 1;
    }
}

void moveZ(Machine& machine) {
    MachineState& s = machine.state;
    // The abort flag is checked between steps, so a stop ends Z at a step boundary with
    // zStepsRemaining left over.
    while (s.zStepsRemaining > 0 && !machine.flags.abortRequested) {
        // startSteps 10 and targetSteps 4 give six steps downward.
        const bool up = s.targetSteps[Z] > s.startSteps[Z];
        stepAxis(machine, AxisId::Z, up ? +1 : -1);
        s.zStepsRemaining -= 1;
    }
}

}  // namespace vorlath
