// Straight moves: X/Y interpolated point by point, then Z on its own.
#include "core/machine/move.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/machine/backlash.h"
#include "core/machine/pause_resume.h"
#include "core/machine/step_output.h"
#include "core/machine/step_sequence.h"
#include "core/numbers.h"
#include "core/ramps/ramp_pacer.h"
#include "core/switches/output_pin.h"

namespace vorlath {

namespace {

constexpr int X = index(AxisId::X);
constexpr int Y = index(AxisId::Y);
constexpr int Z = index(AxisId::Z);

// Unramped moves step with equal waits and end at the next step on a slow-to-stop request
// (a motor within its start speed stops at once).
bool unrampedMayStep(Machine& machine) {
    return !machine.ramp.slowToStop.load(std::memory_order_relaxed);
}

// Runs the interpolation from the current deviation until remaining is 0, `step(axis,
// direction)` making each step, while `mayStep()` allows.
template <class Step, class MayStep>
void runInterpolation(Machine& machine, Quadrant quadrant, Step&& step, MayStep&& mayStep) {
    MachineState& s = machine.state;
    // The sign of the deviation F says which side of the ideal line the tool is on; each
    // step goes along the axis that brings it back. |F| stays within max(ex, ey).
    while (s.remaining > 0 && !machine.flags.abortRequested && mayStep()) {
        const bool ahead = s.deviation >= 0;
        switch (quadrant) {
            case Quadrant::First:
                if (ahead) {
                    step(AxisId::X, +1);
                    s.deviation -= s.ey;
                } else {
                    step(AxisId::Y, +1);
                    s.deviation += s.ex;
                }
                break;
            case Quadrant::Second:
                if (ahead) {
                    step(AxisId::Y, +1);
                    s.deviation -= s.ex;
                } else {
                    step(AxisId::X, -1);
                    s.deviation += s.ey;
                }
                break;
            case Quadrant::Third:
                if (ahead) {
                    step(AxisId::X, -1);
                    s.deviation -= s.ey;
                } else {
                    step(AxisId::Y, -1);
                    s.deviation += s.ex;
                }
                break;
            case Quadrant::Fourth:
                if (ahead) {
                    step(AxisId::Y, -1);
                    s.deviation -= s.ex;
                } else {
                    step(AxisId::X, +1);
                    s.deviation += s.ey;
                }
                break;
            case Quadrant::None:
                return;
        }
        s.remaining -= 1;
    }
}

int directionOf(int32_t from, int32_t to) { return to > from ? 1 : (to < from ? -1 : 0); }

// The take-up pulses a part makes before its first step, per axis in the order made.
struct TakeUp {
    AxisId axis[2]{};
    int direction[2]{};
    int32_t count[2]{};
    int32_t total() const { return count[0] + count[1]; }
};

// X, then Y, of the interpolation toward targetSteps: each that steps against the way it
// last moved takes up its play first.
TakeUp xyTakeUp(const MachineState& s) {
    TakeUp t;
    const AxisId axes[2] = {AxisId::X, AxisId::Y};
    for (int i = 0; i < 2; ++i) {
        const int a = index(axes[i]);
        t.axis[i] = axes[i];
        t.direction[i] = directionOf(s.startSteps[a], s.targetSteps[a]);
        t.count[i] = t.direction[i] == 0 ? 0 : takeUpNeeded(s, a, t.direction[i]);
    }
    return t;
}

// Makes the take-up pulses, `pulse(axis, direction)` making each, while `mayStep()` allows.
template <class Pulse, class MayStep>
void runTakeUp(Machine& machine, const TakeUp& t, Pulse&& pulse, MayStep&& mayStep) {
    for (int i = 0; i < 2; ++i) {
        for (int32_t k = 0; k < t.count[i]; ++k) {
            if (machine.flags.abortRequested || !mayStep()) return;
            pulse(t.axis[i], t.direction[i]);
        }
    }
}

// The rest of the interpolation (remaining ticks from the current deviation): ramped when
// an axis of it has a ramp, entering and leaving at the given path speeds (mm/s).
// Returns whether a slow-to-stop request held it.
bool runXY(Machine& machine, Quadrant quadrant, double entrySpeed, double exitSpeed,
           int64_t previousRise, int64_t previousInterval) {
    MachineState& s = machine.state;
    const RampLimits limits =
        s.settings.ramps.anyOn() ? xyRampLimits(s, s.ex, s.ey, s.stepDelayUs) : RampLimits{};
    // Take-up pulses come first and are ticks of the part like its steps: ramped, they
    // lie within its acceleration.
    const TakeUp takeUp = s.settings.backlash.anyOn() ? xyTakeUp(s) : TakeUp{};
    if (!limits.on) {
        EqualStepWaits waits{machine};
        runTakeUp(
            machine, takeUp,
            [&](AxisId axis, int direction) { takeUpPulseWith(machine, axis, direction, waits); },
            [&] { return unrampedMayStep(machine); });
        runInterpolation(
            machine, quadrant,
            [&](AxisId axis, int direction) { stepAxis(machine, axis, direction); },
            [&] { return unrampedMayStep(machine); });
        return s.remaining > 0 && !machine.flags.abortRequested;
    }
    const double perMm = xyTicksPerMm(s.ex, s.ey, s.stepSizeMm[X], s.stepSizeMm[Y]);
    RampPacer pacer(machine, limits, int64_t{s.remaining} + takeUp.total(), entrySpeed * perMm,
                    exitSpeed * perMm, previousRise, previousInterval);
    double& peak = machine.ramp.health.peakStepsPerS[0];
    peak = std::max(peak, pacer.peakRate());
    runTakeUp(
        machine, takeUp,
        [&](AxisId axis, int direction) { takeUpPulseWith(machine, axis, direction, pacer); },
        [&] { return pacer.mayStep(); });
    runInterpolation(
        machine, quadrant,
        [&](AxisId axis, int direction) { stepAxisWith(machine, axis, direction, pacer); },
        [&] { return pacer.mayStep(); });
    if (s.remaining == 0 && perMm > 0.0 && s.zStepsRemaining == 0) {
        // The next move enters at the planned junction speed, or below where this part
        // could not reach it; never above, also where this part could not slow down to it
        // (its start rate lies above the junction speed in its own ticks): the next move's
        // axes then start within their own start rate.
        machine.ramp.lastExitSpeed = std::min(pacer.exitRate() / perMm, exitSpeed);
        machine.ramp.lastRise = pacer.lastRise();
        machine.ramp.lastInterval = pacer.lastInterval();
    }
    return pacer.held();
}

// The rest of the Z steps, ramped from and to the start speed when Z has a ramp. Returns
// whether a slow-to-stop request held it.
bool runZ(Machine& machine) {
    MachineState& s = machine.state;
    const bool up = s.targetSteps[Z] > s.startSteps[Z];
    const RampLimits limits = s.settings.ramps.anyOn() && s.zStepsRemaining > 0
                                  ? zRampLimits(s, s.zStepsRemaining, s.stepDelayUs)
                                  : RampLimits{};
    TakeUp takeUp;
    takeUp.axis[0] = AxisId::Z;
    takeUp.direction[0] = up ? +1 : -1;
    if (s.zStepsRemaining > 0) takeUp.count[0] = takeUpNeeded(s, Z, takeUp.direction[0]);
    if (!limits.on) {
        EqualStepWaits waits{machine};
        runTakeUp(
            machine, takeUp,
            [&](AxisId axis, int direction) { takeUpPulseWith(machine, axis, direction, waits); },
            [&] { return unrampedMayStep(machine); });
        while (s.zStepsRemaining > 0 && !machine.flags.abortRequested && unrampedMayStep(machine)) {
            stepAxis(machine, AxisId::Z, up ? +1 : -1);
            s.zStepsRemaining -= 1;
        }
        return s.zStepsRemaining > 0 && !machine.flags.abortRequested;
    }
    RampPacer pacer(machine, limits, int64_t{s.zStepsRemaining} + takeUp.total(), 0.0, 0.0);
    double& peak = machine.ramp.health.peakStepsPerS[1];
    peak = std::max(peak, pacer.peakRate());
    runTakeUp(
        machine, takeUp,
        [&](AxisId axis, int direction) { takeUpPulseWith(machine, axis, direction, pacer); },
        [&] { return pacer.mayStep(); });
    while (s.zStepsRemaining > 0 && !machine.flags.abortRequested && pacer.mayStep()) {
        stepAxisWith(machine, AxisId::Z, up ? +1 : -1, pacer);
        s.zStepsRemaining -= 1;
    }
    return pacer.held();
}

// Runs what is left of the current move: interpolation, then Z.
MoveResult runRest(Machine& machine, double entrySpeed, double exitSpeed) {
    MachineState& s = machine.state;
    const Quadrant quadrant = classifyQuadrant(s);
    bool held = false;
    // The last edge of the part this move continues, when it continues one.
    const int64_t previousRise = entrySpeed > 0.0 ? machine.ramp.lastRise : -1;
    const int64_t previousInterval = machine.ramp.lastInterval;
    // A move that steps ends any chain; one that does not (a comment line) leaves it.
    if ((quadrant != Quadrant::None && s.remaining > 0) || s.zStepsRemaining > 0) {
        machine.ramp.lastExitSpeed = 0.0;
        machine.ramp.lastRise = -1;
        machine.ramp.lastInterval = -1;
    }
    if (quadrant != Quadrant::None && s.remaining > 0) {
        // A Z part after the X/Y part: the corner is taken at the start speed.
        const bool zFollows = s.zStepsRemaining > 0;
        held = runXY(machine, quadrant, entrySpeed, zFollows ? 0.0 : exitSpeed, previousRise,
                     previousInterval);
    }
    if (!held) held = runZ(machine);
    machine.ramp.slowToStop.store(false, std::memory_order_relaxed);
    if (machine.flags.abortRequested) return MoveResult::Aborted;
    return held ? MoveResult::Held : MoveResult::Done;
}

}  // namespace

bool planMove(const MachineState& s, MovePlan& plan) {
    const double scale = s.scale;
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
    if (s.remaining <= 0 && s.zStepsRemaining <= 0) return;
    for (int a = 0; a < kAxisCount; ++a) {
        const bool z = a == Z;
        const double divisor = z ? 1.0 : static_cast<double>(s.scale);
        const double step = s.stepSizeMm[a];
        if (!(step > 0.0) || (!z && scaleIsUnusable(s.scale))) continue;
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
    if (!(stepSizeMm > 0.0f) || !std::isfinite(stepSizeMm)) return true;  // unusable axis
    const double rounded = roundHalfEven(mm / static_cast<double>(stepSizeMm), 0);
    if (!std::isfinite(rounded) || rounded > 2147483647.0 || rounded < -2147483648.0) return false;
    steps = static_cast<int64_t>(rounded);
    return true;
}

MoveResult executeMove(Machine& machine) {
    syncOutput(machine);  // M3/M5 of the line act before its move
    MachineState& s = machine.state;
    // The junction speeds the caller planned are for this move only.
    const double entrySpeed = machine.ramp.entrySpeed;
    const double exitSpeed = machine.ramp.exitSpeed;
    machine.ramp.entrySpeed = 0.0;
    machine.ramp.exitSpeed = 0.0;
    MovePlan plan;
    if (!planMove(s, plan)) return MoveResult::RefusedRange;

    for (int a = 0; a < kAxisCount; ++a) s.moveStartPosition[a] = s.position[a];
    setPlannedSteps(s, plan);

    // A move without X/Y steps leaves the interpolation's fields as the last one left them.
    if (classifyQuadrant(s) != Quadrant::None) {
        s.ex = static_cast<int32_t>(std::llabs(plan.targetX - plan.startX));
        s.ey = static_cast<int32_t>(std::llabs(plan.targetY - plan.startY));
        s.remaining = s.ex + s.ey;
        s.deviation = 0;
    }
    s.zStepsRemaining = static_cast<int32_t>(std::llabs(plan.targetZ - plan.startZ));
    const MoveResult result = runRest(machine, entrySpeed, exitSpeed);
    if (result == MoveResult::Held) holdMove(machine);  // a pause: kept to be resumed
    return result;
}

MoveResult finishMove(Machine& machine) {
    machine.ramp.entrySpeed = 0.0;
    machine.ramp.exitSpeed = 0.0;
    return runRest(machine, 0.0, 0.0);
}

Quadrant classifyQuadrant(const MachineState& s) {
    const int64_t dx = int64_t{s.targetSteps[X]} - s.startSteps[X];
    const int64_t dy = int64_t{s.targetSteps[Y]} - s.startSteps[Y];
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
    s.remaining = s.ex + s.ey;
    s.deviation = 0;
    runXY(machine, quadrant, 0.0, 0.0, -1, -1);
}

void moveZ(Machine& machine) { runZ(machine); }

}  // namespace vorlath
