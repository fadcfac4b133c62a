// The Z touch-off: probe down, latch at the first contact, set Z, lift.
#include "core/switches/touch_off.h"

#include <algorithm>
#include <cmath>

#include "core/machine/move.h"
#include "core/machine/step_delay.h"
#include "core/ramps/ramp_profile.h"
#include "core/switches/switch_moves.h"

namespace vorlath {

namespace {

constexpr AxisId kZ = AxisId::Z;

TouchOffOutcome failure(PhaseEnd end) {
    return end == PhaseEnd::Aborted ? TouchOffOutcome::Aborted : TouchOffOutcome::NoContact;
}

// Z down by at most `maxSteps` at `speedMmPerMin` as one ramped move: the monitor latches
// the contact and asks the move to slow to a stop. X and Y stay; their program points are
// kept. `contact` gets the latched count.
PhaseEnd rampedProbe(Machine& machine, int32_t speedMmPerMin, int64_t maxSteps, int32_t& contact) {
    MachineState& s = machine.state;
    const float keptStart[2] = {s.start[0], s.start[1]};
    const float keptTarget[2] = {s.target[0], s.target[1]};
    const int32_t keptDelayUs = s.stepDelayUs;
    const double step = s.stepSizeMm[index(kZ)];
    s.target[0] = s.start[0];
    s.target[1] = s.start[1];
    s.start[index(kZ)] = static_cast<float>(s.position[index(kZ)] * step);
    s.target[index(kZ)] =
        static_cast<float>((static_cast<double>(s.position[index(kZ)]) - maxSteps) * step);
    s.stepDelayUs = axisSpeedStepDelayUs(s.settings, kZ, speedMmPerMin);
    machine.inputs->armProbe();
    const MoveResult moved = executeMove(machine);
    machine.inputs->disarmProbe();
    machine.ramp.slowToStop.store(false);
    s.remaining = 0;
    s.zStepsRemaining = 0;
    s.stepDelayUs = keptDelayUs;
    for (int a = 0; a < 2; ++a) {
        s.start[a] = keptStart[a];
        s.target[a] = keptTarget[a];
    }
    contact = machine.inputs->latchedZSteps();
    if (machine.inputs->probeLatched()) return PhaseEnd::Reached;
    return moved == MoveResult::Aborted ? PhaseEnd::Aborted : PhaseEnd::TravelUsed;
}

// One probing move down; `contact` gets Z's count at the first contact reading.
PhaseEnd probeDown(Machine& machine, int input, int32_t speedMmPerMin, int64_t maxSteps,
                   int32_t& contact) {
    const MachineState& s = machine.state;
    const RampLimits limits =
        axisRampLimits(s, kZ, axisSpeedStepDelayUs(s.settings, kZ, speedMmPerMin));
    if (limits.on && limits.maxRate > limits.startRate * (1.0 + 1e-9)) {
        return rampedProbe(machine, speedMmPerMin, maxSteps, contact);
    }
    SwitchMoveScope scope(machine, kZ, speedMmPerMin);
    // Unramped (no ramp on Z, or a probe speed within Z's start speed), the move stops at
    // the reading that shows contact: no step is made after it, so the stopped point is
    // the latched one.
    const PhaseEnd end = stepUntilSwitch(machine, input, kZ, -1, true, maxSteps);
    contact = machine.state.position[index(kZ)];
    return end;
}

TouchOffOutcome check(Machine& machine, int probe) {
    if (probe < 0) return TouchOffOutcome::NoProbePin;
    machine.inputs->poll(machine);
    if (machine.inputs->snapshot().eStop) return TouchOffOutcome::RefusedEStop;
    if (machine.inputs->readInput(machine, probe)) return TouchOffOutcome::ProbeInContact;
    const float step = machine.state.stepSizeMm[index(kZ)];
    if (!(step > 0.0f)) return TouchOffOutcome::UnusableAxis;
    const IoSettings& io = machine.state.settings.io;
    if (stepsForDistance(io.probe.retractMm, step) >
        stepsForDistance(io.homing.maxTravelMm[index(kZ)], step)) {
        return TouchOffOutcome::RetractBeyondTravel;
    }
    return TouchOffOutcome::Done;
}

}  // namespace

TouchOffReport touchOffZ(Machine& machine) {
    TouchOffReport report;
    if (machine.inputs == nullptr) return {TouchOffOutcome::NoProbePin};
    const ProbeSettings& probe = machine.state.settings.io.probe;
    const int input = inputWithRole(machine.state.settings.io, InputRole::Probe);
    report.outcome = check(machine, input);
    if (report.outcome != TouchOffOutcome::Done) return report;

    MachineState& s = machine.state;
    const float step = s.stepSizeMm[index(kZ)];
    const int64_t retract = stepsForDistance(probe.retractMm, step);
    PhaseEnd end = probeDown(machine, input, probe.probeMmPerMin,
                             stepsForDistance(probe.travelMm, step), report.contactSteps);
    if (end != PhaseEnd::Reached) return {failure(end), 0, s.position[2], s.position[2]};

    if (probe.secondMmPerMin > 0) {
        SwitchMoveScope scope(machine, kZ, probe.probeMmPerMin);
        if (stepUntilSwitch(machine, input, kZ, +1, false, retract) == PhaseEnd::Aborted ||
            stepBy(machine, kZ, +1, retract) != PhaseEnd::Reached) {
            return {TouchOffOutcome::Aborted, report.contactSteps, s.position[2], s.position[2]};
        }
    }
    if (probe.secondMmPerMin > 0) {
        end = probeDown(machine, input, probe.secondMmPerMin, 3 * retract, report.contactSteps);
        if (end != PhaseEnd::Reached) return {failure(end), 0, s.position[2], s.position[2]};
    }
    report.stoppedSteps = s.position[index(kZ)];

    // Shift Z so that the contact point reads as the plate's thickness.
    const double plateSteps = std::round(probe.plateThicknessMm / static_cast<double>(step));
    const double shifted = s.position[index(kZ)] - report.contactSteps + plateSteps;
    if (std::isfinite(shifted) && std::fabs(shifted) < 2147483647.0) {
        setAxisPosition(machine, kZ, static_cast<int32_t>(shifted));
    }
    SwitchMoveScope scope(machine, kZ, probe.probeMmPerMin);
    scope.setDelayUs(stepDelayFor(s.settings, s.settings.maxFeedSpeed));  // the lift: a G0
    // The lift ends the retract above the contact point, wherever a ramped probe stopped
    // below it: the Z it leaves does not depend on how fast the probe was going.
    const int64_t overshoot =
        std::max<int64_t>(0, int64_t{report.contactSteps} - report.stoppedSteps);
    end = stepBy(machine, kZ, +1, retract + overshoot);
    report.zSteps = s.position[index(kZ)];
    if (end != PhaseEnd::Reached) report.outcome = TouchOffOutcome::Aborted;
    setAxisPosition(machine, kZ, s.position[index(kZ)]);
    return report;
}

}  // namespace vorlath
