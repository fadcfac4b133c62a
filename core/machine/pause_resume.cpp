// Holding a paused move, the safe way back to it, and finishing it.
#include "core/machine/pause_resume.h"

#include <algorithm>
#include <cstdlib>

#include "core/machine/step_delay.h"

namespace vorlath {

namespace {

constexpr int kZAxis = index(AxisId::Z);

void copyInto(int32_t (&to)[kAxisCount], const int32_t (&from)[kAxisCount]) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

// The machine's interpolation fields back as they were at the pause.
void restoreInterpolation(MachineState& s, const HeldMove& h) {
    // Every field the approach legs overwrote comes back, the step delay included, so the rest of
    // the move runs at its own speed and not at the plunge speed of the last leg.
    copyInto(s.startSteps, h.startSteps);
    copyInto(s.targetSteps, h.targetSteps);
    copyInto(s.moveStartPosition, h.moveStartPosition);
    s.remaining = h.remaining;
    s.deviation = h.deviation;
    s.ex = h.ex;
    s.ey = h.ey;
    s.zStepsRemaining = h.zStepsRemaining;
    s.stepDelayUs = h.stepDelayUs;
}

// One leg from the tool's position, at `delayUs`: X/Y interpolated, then Z, as any move.
void runLeg(Machine& machine, const ApproachLeg& leg, int32_t delayUs) {
    MachineState& s = machine.state;
    s.stepDelayUs = delayUs;
    for (int a = 0; a < kAxisCount; ++a) {
        s.startSteps[a] = leg.from[a];
        s.targetSteps[a] = leg.to[a];
        s.moveStartPosition[a] = s.position[a];
    }
    // The difference is taken in 64 bits before the absolute value, so two int32 step counts far
    // apart cannot overflow the subtraction.
    s.zStepsRemaining =
        static_cast<int32_t>(std::llabs(int64_t{leg.to[kZAxis]} - leg.from[kZAxis]));
    const Quadrant quadrant = classifyQuadrant(s);
    // A leg that only raises or lowers Z has no quadrant; remaining is then set to 0 here, so the
    // X/Y count holds no steps from an earlier move.
    if (quadrant != Quadrant::None) {
        interpolateLine(machine, quadrant);
    } else {
        s.remaining = 0;
    }
    moveZ(machine);
}

// The way back to the paused point; false when a pause or a stop came on the way.
bool approachPausedPoint(Machine& machine) {
    MachineState& s = machine.state;
    const HeldMove& h = machine.held;
    const std::array<int32_t, kAxisCount> from{s.position[0], s.position[1], s.position[2]};
    const std::array<int32_t, kAxisCount> to{h.pausedPosition[0], h.pausedPosition[1],
                                             h.pausedPosition[2]};
    // Raise and travel use the maximum feed speed's delay; only the final lowering uses the
    // milling speed's.
    return runApproach(machine, safeApproach(from, to),
                       stepDelayFor(s.settings, s.settings.maxFeedSpeed),
                       stepDelayFor(s.settings, s.settings.maxMillingSpeed));
}

}  // namespace

bool runApproach(Machine& machine, const std::array<ApproachLeg, 3>& legs, int32_t travelUs,
                 int32_t plungeUs) {
    for (std::size_t i = 0; i < legs.size(); ++i) {
        // The last leg is the plunge: with three legs, legs 0 and 1 get travelUs and leg 2 gets
        // plungeUs.
        runLeg(machine, legs[i], i + 1 == legs.size() ? plungeUs : travelUs);
        // This is checked after each leg, so a pause during the raise skips the travel and the
        // plunge. The move fields keep that leg's values.
        if (machine.flags.abortRequested || machine.ramp.slowToStop) return false;
    }
    return true;
}

void requestPause(Machine& machine) {
    machine.flags.pauseRequested.store(true);
    machine.ramp.slowToStop.store(true);
}

bool holdMove(Machine& machine) {
    MachineState& s = machine.state;
    // With no X/Y steps and no Z steps left, the move had already finished and there is nothing to
    // resume.
    if (s.remaining <= 0 && s.zStepsRemaining <= 0) return false;
    HeldMove& h = machine.held;
    h.active = true;
    // This is where the tool stood when the move stopped; resume must bring the tool back here
    // before finishMove continues.
    copyInto(h.pausedPosition, s.position);
    copyInto(h.startSteps, s.startSteps);
    copyInto(h.targetSteps, s.targetSteps);
    copyInto(h.moveStartPosition, s.moveStartPosition);
    h.remaining = s.remaining;
    h.deviation = s.deviation;
    h.ex = s.ex;
    h.ey = s.ey;
    h.zStepsRemaining = s.zStepsRemaining;
    h.stepDelayUs = s.stepDelayUs;
    return true;
}

std::array<ApproachLeg, 3> safeApproach(const std::array<int32_t, kAxisCount>& from,
                                        const std::array<int32_t, kAxisCount>& to) {
    // Take from Z = -200 and to Z = -50: safeZ is -50. The first leg raises 150 steps, the travel
    // runs at -50, and the lowering leg makes no step.
    const int32_t safeZ = std::max(from[kZAxis], to[kZAxis]);
    std::array<ApproachLeg, 3> legs;
    legs[0].from = from;
    legs[0].to = from;
    legs[0].to[kZAxis] = safeZ;
    legs[1].from = legs[0].to;
    legs[1].to = to;
    legs[1].to[kZAxis] = safeZ;
    legs[2].from = legs[1].to;
    legs[2].to = to;
    return legs;
}

MoveResult resumeHeldMove(Machine& machine) {
    if (!machine.held.active) return MoveResult::Done;
    MachineState& s = machine.state;
    const bool reached = approachPausedPoint(machine);
    // This runs whether or not the paused point was reached, because runLeg overwrote the move
    // fields. On a failed approach the move is then held exactly as before.
    restoreInterpolation(s, machine.held);
    if (!reached) {
        // If the flag stayed set, the next resume's runApproach would return false after its first
        // leg.
        machine.ramp.slowToStop.store(false);
        if (!machine.flags.abortRequested) return MoveResult::Held;  // still held as it was
        dropHeldMove(machine);
        return MoveResult::Aborted;
    }
    // If finishMove ends Held again, holdMove refills held from the new position and counters.
    machine.held.active = false;  // back on the path: the rest is the move itself
    const MoveResult result = finishMove(machine);
    if (result == MoveResult::Held) holdMove(machine);
    return result;
}

void dropHeldMove(Machine& machine) {
    if (!machine.held.active) return;
    MachineState& s = machine.state;
    int32_t toolAt[kAxisCount];
    copyInto(toolAt, s.position);
    restoreInterpolation(s, machine.held);
    // The paused position stands in while placeProgramAtTool sets start and target there. The
    // tool's real position is put back right after, so position still counts where the tool
    // stands.
    copyInto(s.position, machine.held.pausedPosition);
    placeProgramAtTool(s);
    copyInto(s.position, toolAt);
    machine.held.active = false;
}

}  // namespace vorlath
