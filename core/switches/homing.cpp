// Homing: search, back off, latch, set, for each axis of the order.
#include "core/switches/homing.h"

#include <cmath>
#include <string_view>

#include "core/switches/switch_moves.h"

namespace vorlath {

namespace {

AxisId axisOf(char letter) { return static_cast<AxisId>(std::string_view("XYZ").find(letter)); }

// Every axis of the order, checked before anything moves.
HomingReport checkOrder(const Machine& machine) {
    const IoSettings& io = machine.state.settings.io;
    // An empty order homes nothing: saying "done" would clear an unknown position.
    if (io.homing.order[0] == '\0') return {HomingOutcome::NoHomePin, AxisId::X, 0};
    for (const char letter : std::string_view(io.homing.order)) {
        const AxisId axis = axisOf(letter);
        const int a = index(axis);
        if (homeInputOf(io, a) < 0) return {HomingOutcome::NoHomePin, axis, 0};
        const float step = machine.state.stepSizeMm[a];
        if (!(step > 0.0f)) return {HomingOutcome::UnusableAxis, axis, 0};
        if (stepsForDistance(io.homing.backOffMm, step) >
            stepsForDistance(io.homing.maxTravelMm[a], step)) {
            return {HomingOutcome::BackOffBeyondTravel, axis, 0};
        }
    }
    return {};
}

HomingOutcome failure(PhaseEnd end, HomingOutcome travelUsed) {
    switch (end) {
        case PhaseEnd::Aborted:
            return HomingOutcome::Aborted;
        case PhaseEnd::LimitClosed:
            return HomingOutcome::LimitReached;
        default:
            return travelUsed;
    }
}

// A shared home and limit switch that is closed while nothing says which end of the axis
// the tool is at (it was closed at power-on, not by a move): the release away from home
// would drive further into the far end, a search toward home into the home end.
bool closedAtUnknownEnd(Machine& machine, int a, int input) {
    return limitInputOf(machine.state.settings.io, a) == input &&
           machine.inputs->limitToward(a) == 0 && machine.inputs->readInput(machine, input);
}

// Search, release, back off and latch: the switch's closing point found at the latch speed.
// `latchedAt` gets the axis's count at the reading that found it closed (a ramped latch
// stops beyond it).
HomingOutcome findSwitch(Machine& machine, SwitchMoveScope& scope, AxisId axis, int input,
                         int32_t& latchedAt) {
    const HomingSettings& homing = machine.state.settings.io.homing;
    const int a = index(axis);
    const int toward = homing.towardSwitch[a] > 0 ? 1 : -1;
    const float step = machine.state.stepSizeMm[a];
    const int64_t maxSteps = stepsForDistance(homing.maxTravelMm[a], step);
    const int64_t backOffSteps = stepsForDistance(homing.backOffMm, step);

    if (closedAtUnknownEnd(machine, a, input)) return HomingOutcome::SwitchClosedAtStart;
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
    end = stepAwayBy(machine, input, axis, -toward, backOffSteps);
    if (end != PhaseEnd::Reached) return failure(end, HomingOutcome::Aborted);
    scope.setSpeed(homing.latchMmPerMin);
    end = stepUntilSwitch(machine, input, axis, toward, true, maxSteps, &latchedAt);
    if (end != PhaseEnd::Reached) return failure(end, HomingOutcome::SwitchNotFound);
    return HomingOutcome::Done;
}

HomingOutcome homeAxis(Machine& machine, AxisId axis) {
    const HomingSettings& homing = machine.state.settings.io.homing;
    const int a = index(axis);
    const int input = homeInputOf(machine.state.settings.io, a);
    const int toward = homing.towardSwitch[a] > 0 ? 1 : -1;
    const float step = machine.state.stepSizeMm[a];

    machine.inputs->setSwitchSearch(a);
    SwitchMoveScope scope(machine, axis, homing.searchMmPerMin);
    int32_t latchedAt = 0;
    const HomingOutcome found = findSwitch(machine, scope, axis, input, latchedAt);
    if (found != HomingOutcome::Done) return found;

    // The home offset at the latch point; the axis may have stopped beyond it.
    const double offsetSteps =
        std::round(homing.homeOffsetMm[a] / static_cast<double>(step)) +
        (static_cast<double>(machine.state.position[a]) - static_cast<double>(latchedAt));
    const bool fits = std::isfinite(offsetSteps) && std::fabs(offsetSteps) < 2147483647.0;
    setAxisPosition(machine, axis, fits ? static_cast<int32_t>(offsetSteps) : 0);
    // Pull off the switch, so that a shared home and limit switch is open again and
    // programs may run.
    scope.setSpeed(homing.searchMmPerMin);
    const PhaseEnd end =
        stepAwayBy(machine, input, axis, -toward, stepsForDistance(homing.backOffMm, step));
    setAxisPosition(machine, axis, machine.state.position[a]);
    machine.inputs->poll(machine);
    return end == PhaseEnd::Reached ? HomingOutcome::Done : failure(end, HomingOutcome::Aborted);
}

}  // namespace

HomingReport homeMachine(Machine& machine) {
    if (machine.inputs == nullptr) return {HomingOutcome::NoHomePin};
    machine.inputs->poll(machine);
    if (machine.inputs->snapshot().eStop) return {HomingOutcome::RefusedEStop};
    HomingReport report = checkOrder(machine);
    if (report.outcome != HomingOutcome::Done) return report;

    for (const char letter : std::string_view(machine.state.settings.io.homing.order)) {
        report.axis = axisOf(letter);
        report.outcome = homeAxis(machine, report.axis);
        machine.inputs->setSwitchSearch(-1);
        if (report.outcome != HomingOutcome::Done) {
            // Whatever moved, home was not found: no position may be trusted.
            machine.inputs->positionLost();
            return report;
        }
        ++report.homedAxes;
    }
    machine.inputs->positionFound();
    return report;
}

}  // namespace vorlath
