// Homing: search, back off, latch, set, for each axis of the order.
#include "core/homing.h"

#include <cmath>
#include <string_view>

#include "core/switch_moves.h"

namespace vorlath {

namespace {

// Every axis of the order, checked before anything moves.
HomingReport checkOrder(const Machine& machine) {
    const IoSettings& io = machine.state.settings.io;
    // An empty order homes nothing: saying "done" would clear an unknown position.
    if (io.homing.order[0] == '\0') return {HomingOutcome::NoHomePin, AxisId::X, 0};
    for (const char letter : std::string_view(io.homing.order)) {
        const auto axis = static_cast<AxisId>(std::string_view("XYZ").find(letter));
        if (homeInputOf(io, index(axis)) < 0) return {HomingOutcome::NoHomePin, axis, 0};
        if (!(machine.state.stepSizeMm[index(axis)] > 0.0f)) {
            return {HomingOutcome::UnusableAxis, axis, 0};
        }
    }
    return {};
}

HomingOutcome failure(PhaseEnd end, HomingOutcome travelUsed) {
    return end == PhaseEnd::Aborted ? HomingOutcome::Aborted : travelUsed;
}

HomingOutcome homeAxis(Machine& machine, AxisId axis) {
    const HomingSettings& homing = machine.state.settings.io.homing;
    const int a = index(axis);
    const int input = homeInputOf(machine.state.settings.io, a);
    const int toward = homing.towardSwitch[a] > 0 ? 1 : -1;
    const float step = machine.state.stepSizeMm[a];
    const int64_t maxSteps = stepsForDistance(homing.maxTravelMm[a], step);

    machine.inputs->setSwitchSearch(a);
    SwitchMoveScope scope(machine, homing.searchMmPerMin);
    PhaseEnd end = PhaseEnd::Reached;
    // Stopped on a shared home and limit switch at the far end of travel: leave it toward
    // home first, or the back-off below would drive further into that end.
    if (machine.inputs->limitToward(a) == -toward && machine.inputs->readInput(machine, input)) {
        end = stepUntilSwitch(machine, input, axis, toward, false, maxSteps);
        if (end != PhaseEnd::Reached) return failure(end, HomingOutcome::SwitchStuck);
    }
    end = stepUntilSwitch(machine, input, axis, toward, true, maxSteps);
    if (end != PhaseEnd::Reached) return failure(end, HomingOutcome::SwitchNotFound);
    end = stepUntilSwitch(machine, input, axis, -toward, false, maxSteps);
    if (end != PhaseEnd::Reached) return failure(end, HomingOutcome::SwitchStuck);
    end = stepBy(machine, axis, -toward, stepsForDistance(homing.backOffMm, step));
    if (end != PhaseEnd::Reached) return HomingOutcome::Aborted;
    scope.setSpeed(homing.latchMmPerMin);
    end = stepUntilSwitch(machine, input, axis, toward, true, maxSteps);
    if (end != PhaseEnd::Reached) return failure(end, HomingOutcome::SwitchNotFound);

    const double offsetSteps = std::round(homing.homeOffsetMm[a] / static_cast<double>(step));
    const bool fits = std::isfinite(offsetSteps) && std::fabs(offsetSteps) < 2147483647.0;
    setAxisPosition(machine, axis, fits ? static_cast<int32_t>(offsetSteps) : 0);
    // Pull off the switch, so that a shared home and limit switch is open again and
    // programs may run.
    scope.setSpeed(homing.searchMmPerMin);
    end = stepBy(machine, axis, -toward, stepsForDistance(homing.backOffMm, step));
    setAxisPosition(machine, axis, machine.state.position[a]);
    machine.inputs->poll(machine);
    return end == PhaseEnd::Reached ? HomingOutcome::Done : HomingOutcome::Aborted;
}

}  // namespace

HomingReport homeMachine(Machine& machine) {
    if (machine.motionRunning() || machine.flags.runActive) return {HomingOutcome::RefusedBusy};
    if (machine.inputs == nullptr) return {HomingOutcome::NoHomePin};
    machine.inputs->poll(machine);
    if (machine.inputs->snapshot().eStop) return {HomingOutcome::RefusedEStop};
    HomingReport report = checkOrder(machine);
    if (report.outcome != HomingOutcome::Done) return report;

    for (const char letter : std::string_view(machine.state.settings.io.homing.order)) {
        report.axis = static_cast<AxisId>(std::string_view("XYZ").find(letter));
        report.outcome = homeAxis(machine, report.axis);
        machine.inputs->setSwitchSearch(-1);
        if (report.outcome != HomingOutcome::Done) return report;
        ++report.homedAxes;
    }
    machine.inputs->positionFound();
    return report;
}

}  // namespace vorlath
