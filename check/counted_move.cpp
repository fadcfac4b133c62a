// Closed-form moves: executeMove's plan, and its result on the record.
#include "check/counted_move.h"

#include <cstdlib>

#include "core/machine/backlash.h"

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
    AxisSteps takeUp{};
    return countMove(s, moved, takeUp);
}

MoveResult countMove(MachineState& s, AxisSteps& moved, AxisSteps& takeUp) {
    moved = {};
    takeUp = {};
    MovePlan plan;
    if (!planMove(s, plan)) return MoveResult::RefusedRange;
    const int64_t dx = plan.targetX - plan.startX;
    const int64_t dy = plan.targetY - plan.startY;
    const int64_t dz = plan.targetZ - plan.startZ;
    setPlannedSteps(s, plan);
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
    // Each axis that steps first takes up what play its direction needs; its steps then
    // leave the nut on their side.
    for (int a = 0; a < kAxisCount; ++a) {
        if (moved[a] == 0) continue;
        const int direction = moved[a] > 0 ? +1 : -1;
        const int32_t pulses = takeUpNeeded(s, a, direction);
        takeUp[static_cast<std::size_t>(a)] = pulses;
        s.backlash.takeUpTotal[a] += pulses;
        s.backlash.realStep(a, direction);
    }
    return MoveResult::Done;
}

}  // namespace vorlath
