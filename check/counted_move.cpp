// Closed-form moves: the plan of executeMove, and its result on the record.
#include "check/counted_move.h"

#include <cmath>
#include <cstdlib>

namespace vorlath {

namespace {

constexpr int X = index(AxisId::X);
constexpr int Y = index(AxisId::Y);
constexpr int Z = index(AxisId::Z);

int32_t wrappedAdd(int32_t position, int64_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(position) +
                                static_cast<uint32_t>(static_cast<uint64_t>(delta)));
}

}  // namespace

MoveResult countMove(MachineState& s, AxisSteps& moved) {
    moved = {};
    const double scale = s.scale;
    int64_t startX = 0, startY = 0, startZ = 0, targetX = 0, targetY = 0, targetZ = 0;
    // The same conversions, in the same order, as executeMove's plan.
    if (!millimetresToSteps(static_cast<double>(s.start[X]) * scale, s.stepSize[X], startX) ||
        !millimetresToSteps(static_cast<double>(s.start[Y]) * scale, s.stepSize[Y], startY) ||
        !millimetresToSteps(static_cast<double>(s.target[X]) * scale, s.stepSize[X], targetX) ||
        !millimetresToSteps(static_cast<double>(s.target[Y]) * scale, s.stepSize[Y], targetY) ||
        !millimetresToSteps(s.start[Z], s.stepSize[Z], startZ) ||
        !millimetresToSteps(s.target[Z], s.stepSize[Z], targetZ)) {
        return MoveResult::RefusedRange;
    }
    const int64_t dx = targetX - startX;
    const int64_t dy = targetY - startY;
    const int64_t dz = targetZ - startZ;
    if (std::llabs(dx) + std::llabs(dy) > INT32_MAX || std::llabs(dz) > INT32_MAX) {
        return MoveResult::RefusedRange;
    }

    s.startSteps[X] = static_cast<int32_t>(startX);
    s.startSteps[Y] = static_cast<int32_t>(startY);
    s.targetSteps[X] = static_cast<int32_t>(targetX);
    s.targetSteps[Y] = static_cast<int32_t>(targetY);
    s.startSteps[Z] = static_cast<int32_t>(startZ);
    s.targetSteps[Z] = static_cast<int32_t>(targetZ);
    if (dx != 0 || dy != 0) {
        // The interpolation ends with its deviation back at 0 after exactly |dx| X steps and
        // |dy| Y steps, each toward the target.
        s.ex = static_cast<int32_t>(std::llabs(dx));
        s.ey = static_cast<int32_t>(std::llabs(dy));
        s.remaining = 0;
        s.deviation = 0;
        s.position[X] = wrappedAdd(s.position[X], dx);
        s.position[Y] = wrappedAdd(s.position[Y], dy);
    }
    // Z runs |dz| steps toward its target step.
    s.position[Z] = wrappedAdd(s.position[Z], dz);
    s.zStepsRemaining = 0;
    moved = {dx, dy, dz};
    return MoveResult::Done;
}

}  // namespace vorlath
