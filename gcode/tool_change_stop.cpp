// The tool change's stop, wait, touch-off and way back, over the pause's approach legs.
#include "gcode/tool_change_stop.h"

#include <algorithm>
#include <array>

#include "core/machine/move.h"
#include "core/machine/pause_resume.h"
#include "core/machine/step_delay.h"
#include "core/switches/touch_off.h"

namespace vorlath {

namespace {

constexpr int kZAxisIndex = index(AxisId::Z);

using Steps = std::array<int32_t, kAxisCount>;

Steps toolAtSteps(const MachineState& s) { return {s.position[0], s.position[1], s.position[2]}; }

// `mm` as a step count of `axis` (the readouts' millimetres); `fallback` where it does not
// fit or the axis has no usable step size.
int32_t stepsOr(const MachineState& s, int axis, double mm, int32_t fallback) {
    int64_t steps = 0;
    if (!(s.stepSizeMm[axis] > 0.0f) || !millimetresToSteps(mm, s.stepSizeMm[axis], steps)) {
        return fallback;
    }
    return static_cast<int32_t>(steps);
}

// Z up to the clearance (never down), then X/Y to `place` where `has` says an axis has one;
// Z stays at that height. Legs at the maximum feed speed. False when a pause or a stop came on
// the way.
bool travelAtClearance(Machine& machine, const bool (&has)[2], const float (&placeMm)[2]) {
    const MachineState& s = machine.state;
    const ToolChangeSettings& t = s.settings.toolChange;
    const Steps from = toolAtSteps(s);
    Steps up = from;
    if (t.hasClearance)
        up[kZAxisIndex] =
            std::max(from[kZAxisIndex], stepsOr(s, kZAxisIndex, t.clearanceMm, from[kZAxisIndex]));
    Steps over = up;
    for (int a = 0; a < 2; ++a) {
        if (has[a]) over[a] = stepsOr(s, a, placeMm[a], up[a]);
    }
    const int32_t travelUs = stepDelayFor(s.settings, s.settings.maxFeedSpeed);
    const std::array<ApproachLeg, 3> legs{ApproachLeg{from, up}, ApproachLeg{up, over},
                                          ApproachLeg{over, over}};
    return runApproach(machine, legs, travelUs, travelUs);
}

// After a leg run that came back early: Aborted on an immediate stop, else (a pause) the
// run waits where the tool stands.
ToolChangeStep interrupted(Machine& machine) {
    machine.ramp.slowToStop.store(false);
    machine.flags.pauseRequested.store(false);
    return machine.flags.abortRequested ? ToolChangeStep::Aborted : ToolChangeStep::Waiting;
}

// The touch-off at the plate's place. The program's point is kept: the touch-off writes Z's.
ToolChangeStep probeNewTool(Machine& machine, ToolChangeWait& wait) {
    MachineState& s = machine.state;
    const ToolChangeSettings& t = s.settings.toolChange;
    if (!travelAtClearance(machine, t.hasProbePlace, t.probePlaceMm)) return interrupted(machine);
    float start[kAxisCount];
    float target[kAxisCount];
    std::copy(std::begin(s.start), std::end(s.start), start);
    std::copy(std::begin(s.target), std::end(s.target), target);
    const TouchOffReport report = touchOffZ(machine);
    std::copy(std::begin(start), std::end(start), s.start);
    std::copy(std::begin(target), std::end(target), s.target);
    if (report.outcome == TouchOffOutcome::Aborted) return ToolChangeStep::Aborted;
    wait.probeFailed = report.outcome != TouchOffOutcome::Done;
    wait.probed = !wait.probeFailed;
    return wait.probed ? ToolChangeStep::Done : ToolChangeStep::Waiting;
}

}  // namespace

ToolChangeStep stopForToolChange(Machine& machine, const MoveRecord& record, ToolChangeWait& wait) {
    MachineState& s = machine.state;
    wait = ToolChangeWait{};
    wait.active = true;
    wait.line = record.line;
    wait.tool = record.tool;
    std::copy(std::begin(s.position), std::end(s.position), wait.stopSteps);
    wait.programZ = record.start[kZAxisIndex];
    wait.entrySpeed = machine.ramp.entrySpeed;
    wait.exitSpeed = machine.ramp.exitSpeed;
    const ToolChangeSettings& t = s.settings.toolChange;
    if (!travelAtClearance(machine, t.hasPosition, t.positionMm)) return interrupted(machine);
    return ToolChangeStep::Waiting;
}

ToolChangeStep continueAfterToolChange(Machine& machine, ToolChangeWait& wait) {
    MachineState& s = machine.state;
    wait.probeFailed = false;
    if (s.settings.toolChange.reprobe && !wait.probed) {
        const ToolChangeStep probed = probeNewTool(machine, wait);
        if (probed != ToolChangeStep::Done) return probed;
    }
    Steps back{wait.stopSteps[0], wait.stopSteps[1], wait.stopSteps[2]};
    // The new tool's zero: the program's Z where the run stopped, counted from it.
    if (wait.probed) back[kZAxisIndex] = stepsOr(s, kZAxisIndex, wait.programZ, back[kZAxisIndex]);
    if (!runApproach(machine, safeApproach(toolAtSteps(s), back),
                     stepDelayFor(s.settings, s.settings.maxFeedSpeed),
                     stepDelayFor(s.settings, s.settings.maxMillingSpeed))) {
        return interrupted(machine);
    }
    wait.active = false;
    // The line's own move starts from rest, ending at the junction planned for it.
    machine.ramp.entrySpeed = 0.0;
    machine.ramp.exitSpeed = wait.exitSpeed;
    return ToolChangeStep::Done;
}

void dropToolChange(MachineState& state, ToolChangeWait& wait) {
    if (!wait.active) return;
    for (int a = 0; a < kAxisCount; ++a) state.target[a] = state.start[a];
    state.lineNumber = wait.line;
    wait = ToolChangeWait{};
}

}  // namespace vorlath
