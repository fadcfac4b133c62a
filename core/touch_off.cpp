// The Z touch-off: probe down, latch at the first contact, set Z, lift.
#include "core/touch_off.h"

#include <cmath>

#include "core/switch_moves.h"

namespace vorlath {

namespace {

constexpr AxisId kZ = AxisId::Z;

// Maps a phase's end to an outcome: an aborted phase stays Aborted, and any other unfinished phase
// counts as the travel used up without contact.
TouchOffOutcome failure(PhaseEnd end) {
    return end == PhaseEnd::Aborted ? TouchOffOutcome::Aborted : TouchOffOutcome::NoContact;
}

// Refusals are tried in this order and the first that applies wins; Done means probing may start.
// The inputs are polled first so the E-stop and probe readings are current.
TouchOffOutcome check(Machine& machine, int probe) {
    if (machine.motionRunning() || machine.flags.runActive) return TouchOffOutcome::RefusedBusy;
    if (probe < 0) return TouchOffOutcome::NoProbePin;
    machine.inputs->poll(machine);
    if (machine.inputs->snapshot().eStop) return TouchOffOutcome::RefusedEStop;
    if (machine.inputs->readInput(machine, probe)) return TouchOffOutcome::ProbeInContact;
    // The negated test refuses a NaN step size as well as zero or negative ones.
    if (!(machine.state.stepSizeMm[index(kZ)] > 0.0f)) return TouchOffOutcome::UnusableAxis;
    return TouchOffOutcome::Done;
}

}  // namespace

TouchOffReport touchOffZ(Machine& machine) {
    TouchOffReport report;
    // Without inputs there is no probe to read.
    if (machine.inputs == nullptr) return {TouchOffOutcome::NoProbePin};
    const ProbeSettings& probe = machine.state.settings.io.probe;
    const int input = inputWithRole(machine.state.settings.io, InputRole::Probe);
    report.outcome = check(machine, input);
    if (report.outcome != TouchOffOutcome::Done) return report;

    MachineState& s = machine.state;
    const float step = s.stepSizeMm[index(kZ)];
    const int64_t retract = stepsForDistance(probe.retractMm, step);
    SwitchMoveScope scope(machine, probe.probeMmPerMin);
    // The reading before each step is the latch: the step count at the first reading that
    // shows contact is exactly where the plate was touched.
    PhaseEnd end =
        stepUntilSwitch(machine, input, kZ, -1, true, stepsForDistance(probe.travelMm, step));
    if (end != PhaseEnd::Reached) return {failure(end), 0, s.position[index(kZ)], s.position[2]};
    report.contactSteps = s.position[index(kZ)];

    // Second pass: lift by the retract, then probe again at the second speed for at most twice the
    // retract; the new latch replaces the first contact.
    if (probe.secondMmPerMin > 0) {
        if (stepBy(machine, kZ, +1, retract) != PhaseEnd::Reached) {
            return {TouchOffOutcome::Aborted, report.contactSteps, s.position[2], s.position[2]};
        }
        scope.setSpeed(probe.secondMmPerMin);
        end = stepUntilSwitch(machine, input, kZ, -1, true, 2 * retract);
        if (end != PhaseEnd::Reached) return {failure(end), 0, s.position[2], s.position[2]};
        report.contactSteps = s.position[index(kZ)];
    }
    report.stoppedSteps = s.position[index(kZ)];

    // Shift Z so that the contact point reads as the plate's thickness.
    const double plateSteps = std::round(probe.plateThicknessMm / static_cast<double>(step));
    // Example: Z stopped at -1003 steps, contact latched at -1000, plate 10 mm at 0.01 mm per step
    // gives 1000 plate steps, so Z becomes -1003 - (-1000) + 1000 = 997. The contact point then
    // reads 1000 steps, which is 10 mm.
    const double shifted = s.position[index(kZ)] - report.contactSteps + plateSteps;
    // Z is only set when the shifted count is finite and fits an int32_t; otherwise it keeps its
    // count.
    if (std::isfinite(shifted) && std::fabs(shifted) < 2147483647.0) {
        setAxisPosition(machine, kZ, static_cast<int32_t>(shifted));
    }
    // The final lift runs at the maximum feed speed, not the probe speed.
    scope.setSpeed(s.settings.maxFeedSpeed);
    end = stepBy(machine, kZ, +1, retract);
    report.zSteps = s.position[index(kZ)];
    if (end != PhaseEnd::Reached) report.outcome = TouchOffOutcome::Aborted;
    setAxisPosition(machine, kZ, s.position[index(kZ)]);
    return report;
}

}  // namespace vorlath
