// Bounded single-axis moves between switch readings.
#include "core/switches/switch_moves.h"

#include <atomic>
#include <cmath>
#include <optional>

#include "core/machine/move.h"
#include "core/machine/step_delay.h"
#include "core/machine/step_output.h"
#include "core/machine/step_sequence.h"
#include "core/numbers.h"
#include "core/ramps/ramp_pacer.h"
#include "core/ramps/ramp_profile.h"

namespace vorlath {

int64_t stepsForDistance(double mm, float stepSizeMm) {
    // NaN, zero and negative distances or step sizes give 0. A real remainder still rounds up:
    // 1.001 mm at 0.0025 gives 400.4, a gap of 0.4 above the tolerance of 0.0004, so 401 steps.
    if (!(mm > 0.0) || !(stepSizeMm > 0.0f)) return 0;
    // A quotient that misses a whole number only by the float rounding of the step size
    // (a relative 6e-8) counts as that number: 1 / 0.0025f is 400.000009, 400 steps, not 401.
    const double quotient = mm / static_cast<double>(stepSizeMm);
    const double nearest = std::round(quotient);
    const double steps =
        std::fabs(quotient - nearest) <= quotient * 1e-6 ? nearest : std::ceil(quotient);
    // The count is capped at the int32 maximum, the range of the step positions.
    return steps >= 2147483647.0 ? 2147483647 : static_cast<int64_t>(steps);
}

// The delay in force is saved before the new one is set. The destructor restores it on every
// return path.
SwitchMoveScope::SwitchMoveScope(Machine& machine, AxisId axis, int32_t speedMmPerMin)
    : machine_(machine), axis_(axis), savedDelayUs_(machine.state.stepDelayUs) {
    setSpeed(speedMmPerMin);
}

SwitchMoveScope::~SwitchMoveScope() { machine_.state.stepDelayUs = savedDelayUs_; }

void SwitchMoveScope::setSpeed(int32_t speedMmPerMin) {
    machine_.state.stepDelayUs =
        axisSpeedStepDelayUs(machine_.state.settings, axis_, speedMmPerMin);
}

namespace {

// The steps of one phase, ramped or not (see the header).
class PhaseSteps {
public:
    PhaseSteps(Machine& machine, AxisId axis, int direction, int64_t maxSteps)
        : machine_(machine), axis_(axis), direction_(direction), maxSteps_(maxSteps) {
        // The ramp limits come from the delay in force now, so a SwitchMoveScope must set the
        // speed before the phase is built. Ramping is used only when the maximum rate beats the
        // start rate by more than a relative 1e-9 and there is at least one step.
        const RampLimits limits = axisRampLimits(machine.state, axis, machine.state.stepDelayUs);
        if (limits.on && limits.maxRate > limits.startRate * (1.0 + 1e-9) && maxSteps > 0) {
            pacer_.emplace(machine, limits, maxSteps, 0.0, 0.0);
        }
    }
    PhaseSteps(const PhaseSteps&) = delete;
    PhaseSteps& operator=(const PhaseSteps&) = delete;

    void step() {
        ++made_;
        if (!pacer_) return stepAxis(machine_, axis_, direction_);
        pacer_->mayStep();  // no slow-to-stop asked for yet: always true here
        stepAxisWith(machine_, axis_, direction_, *pacer_);
    }
    // The phase has ended at a reading: a ramped one slows to a stop from its speed.
    void slowToStop() {
        // The shared slowToStop flag makes the pacer decelerate. Stepping continues until the
        // pacer refuses, the step budget is spent, or an abort arrives. The flag is then cleared
        // so that later moves do not inherit it.
        if (!pacer_) return;
        machine_.ramp.slowToStop.store(true, std::memory_order_relaxed);
        while (made_ < maxSteps_ && !machine_.flags.abortRequested && pacer_->mayStep()) {
            ++made_;
            stepAxisWith(machine_, axis_, direction_, *pacer_);
        }
        machine_.ramp.slowToStop.store(false, std::memory_order_relaxed);
    }

private:
    Machine& machine_;
    AxisId axis_;
    int direction_;
    int64_t maxSteps_;
    int64_t made_ = 0;
    std::optional<RampPacer> pacer_;
};

}  // namespace

LimitWatch::LimitWatch(const Machine& machine, AxisId axis, int phaseSwitch) {
    const int limit = limitInputOf(machine.state.settings.io, index(axis));
    // When the axis's limit is the phase's own switch, or it has none, input_ stays -1 and
    // closed() is always false.
    if (limit != phaseSwitch) input_ = limit;
}

// Each call reads the port. If a phase starts on a closed limit, it reads false until one open
// reading has been seen; after that, the next closed reading returns true.
bool LimitWatch::closed(Machine& machine) {
    if (input_ < 0) return false;
    const bool isClosed = machine.inputs->readInput(machine, input_);
    if (!isClosed) seenOpen_ = true;
    return isClosed && seenOpen_;
}

PhaseEnd stepUntilSwitch(Machine& machine, int input, AxisId axis, int direction, bool closed,
                         int64_t maxSteps, int32_t* reachedAt) {
    InputMonitor& monitor = *machine.inputs;
    LimitWatch limit(machine, axis, input);
    PhaseSteps steps(machine, axis, direction, maxSteps);
    int openReadings = 0;
    // Each pass runs in this order: abort, read the switch, test for the end, test the limit, test
    // the budget, step. A reading is therefore taken even after the last allowed step, and even
    // with maxSteps 0.
    for (int64_t made = 0;; ++made) {
        if (machine.flags.abortRequested) return PhaseEnd::Aborted;
        const bool isClosed = monitor.readInput(machine, input);
        openReadings = isClosed ? 0 : openReadings + 1;
        // With `closed` false, the phase ends at the third open reading in a row, which comes two
        // steps after the first open one.
        if ((closed && isClosed) || (!closed && openReadings >= InputMonitor::kReleaseReadings)) {
            // The count is taken before slowing down, so it is the reading's position and not
            // where deceleration ends.
            if (reachedAt != nullptr) *reachedAt = machine.state.position[index(axis)];
            steps.slowToStop();
            return machine.flags.abortRequested ? PhaseEnd::Aborted : PhaseEnd::Reached;
        }
        // After the phase's own switch: a limit beside the home switch may close with it.
        if (limit.closed(machine)) return PhaseEnd::LimitClosed;
        if (made >= maxSteps) return PhaseEnd::TravelUsed;
        steps.step();
    }
}

PhaseEnd stepBy(Machine& machine, AxisId axis, int direction, int64_t steps) {
    PhaseSteps phase(machine, axis, direction, steps);
    // No switch is read here; abort is checked before each step and once more after the last.
    for (int64_t i = 0; i < steps; ++i) {
        if (machine.flags.abortRequested) return PhaseEnd::Aborted;
        phase.step();
    }
    return machine.flags.abortRequested ? PhaseEnd::Aborted : PhaseEnd::Reached;
}

PhaseEnd stepAwayBy(Machine& machine, int input, AxisId axis, int direction, int64_t steps) {
    LimitWatch limit(machine, axis, input);
    PhaseSteps phase(machine, axis, direction, steps);
    int openReadings = 0;
    for (int64_t i = 0; i < steps; ++i) {
        if (machine.flags.abortRequested) return PhaseEnd::Aborted;
        if (limit.closed(machine)) return PhaseEnd::LimitClosed;
        const bool isClosed = machine.inputs->readInput(machine, input);
        // The test uses the run of open readings before this one. So open, open, open then closed
        // ends the phase, while a switch that is still closed or bouncing as the phase leaves it
        // does not.
        if (isClosed && openReadings >= InputMonitor::kReleaseReadings) {
            return PhaseEnd::LimitClosed;
        }
        openReadings = isClosed ? 0 : openReadings + 1;
        phase.step();
    }
    return machine.flags.abortRequested ? PhaseEnd::Aborted : PhaseEnd::Reached;
}

void setAxisPosition(Machine& machine, AxisId axis, int32_t steps) {
    MachineState& s = machine.state;
    const int a = index(axis);
    s.position[a] = steps;
    // The readout always gets millimetres. Z's program point is stored in millimetres, while X and
    // Y are divided by the scale and left unchanged when the scale is unusable. For example, 400
    // steps at 0.0025 mm is 1.0 mm.
    const double mm = static_cast<double>(steps) * s.stepSizeMm[a];
    if (axis == AxisId::Z) {
        s.start[a] = s.target[a] = toStoredFloat(mm);
    } else if (!scaleIsUnusable(s.scale)) {
        s.start[a] = s.target[a] = toStoredFloat(mm / static_cast<double>(s.scale));
    }
    machine.display.axisAtMm(axis, mm);
    if (axis == AxisId::Z) {
        machine.display.zAtMm(mm);
    }
}

}  // namespace vorlath
