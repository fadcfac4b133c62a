// Manual motion: jogging by a chosen distance, keyboard jogging, return to origin.
#include "core/machine/manual_motion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/machine/backlash.h"
#include "core/machine/step_output.h"
#include "core/machine/step_sequence.h"
#include "core/numbers.h"
#include "core/ramps/ramp_pacer.h"

namespace vorlath {

namespace {

// Both operands are floats, each within 2^-24 (relative) of the decimal it stands for, so
// their quotient can fall just short of the whole number the decimals give: 1 mm over
// 0.001 mm is 999.99995 in floats. A quotient within 2^-22 below a whole number counts as
// that number; real fractions (0.01 / 0.003 = 3.33) still truncate.
constexpr double kFloatQuotientTolerance = 0x1p-22;

// n = trunc(jogDistance / stepSizeMm) in double, up to float noise. NoSteps for n <= 0 or an
// unusable axis; RefusedRange when the quotient is NaN, +infinity or not below 2^31.
JogResult jogStepCount(float jogDistanceMm, float stepSizeMm, int32_t& steps) {
    steps = 0;
    if (!(stepSizeMm > 0.0f)) return JogResult::NoSteps;  // also catches NaN
    const double quotient = static_cast<double>(jogDistanceMm) / stepSizeMm;
    constexpr double kCountLimit = 2147483648.0;  // 2^31: the count must fit int32_t
    if (std::isnan(quotient) || quotient >= kCountLimit) return JogResult::RefusedRange;
    const double n = std::trunc(quotient * (1.0 + kFloatQuotientTolerance));
    if (n <= 0.0) return JogResult::NoSteps;
    steps = static_cast<int32_t>(std::min(n, kCountLimit - 1.0));
    return JogResult::Done;
}

// The readout value in program units, narrowed to the float it is stored as.
bool readoutToStart(double readoutMm, double divisor, float& start) {
    start = static_cast<float>(readoutMm / divisor);
    return std::isfinite(start);
}

// The move from state.start to the origin (state.target, all 0). A move runs X/Y first and
// Z last, which with the tool below Z 0 would drag it through the work to X/Y 0. So below 0
// Z is raised to 0 first, on its own (X/Y stay where they are), then the usual move takes
// X/Y home; at or above 0 the order is that of any move. The end point is the same either
// way, and so is the record left behind: start stays the point the readouts gave.
MoveResult moveHome(Machine& machine) {
    MachineState& state = machine.state;
    constexpr int z = index(AxisId::Z);
    const float zStart = state.start[z];
    if (!(zStart < 0.0f)) return executeMove(machine);

    // X/Y targets equal to their starts make no X/Y step, at any scale.
    const float homeTarget[kAxisCount] = {state.target[0], state.target[1], state.target[2]};
    for (int a = 0; a < kAxisCount; ++a) state.target[a] = a == z ? 0.0f : state.start[a];
    const MoveResult raised = executeMove(machine);
    for (int a = 0; a < kAxisCount; ++a) state.target[a] = homeTarget[a];
    if (raised != MoveResult::Done) return raised;  // refused (nothing moved) or stopped

    state.start[z] = 0.0f;
    const MoveResult result = moveHome(machine);
    state.start[z] = zStart;
    return result;
}

// A held-key jog runs until its key is released; this bounds it only in arithmetic.
constexpr int64_t kHeldJogMaxSteps = 2147483647;

}  // namespace

bool jogRamps(const MachineState& state, AxisId axis) {
    return state.stepSizeMm[index(axis)] > 0.0f &&
           axisRampLimits(state, axis, state.stepDelayUs).on;
}

JogResult jogWhileHeld(Machine& machine, AxisId axis, int direction,
                       const std::atomic<bool>& held) {
    if (direction != 1 && direction != -1) return JogResult::NoSteps;
    const RampLimits limits = axisRampLimits(machine.state, axis, machine.state.stepDelayUs);
    if (!limits.on || !(machine.state.stepSizeMm[index(axis)] > 0.0f)) return JogResult::NoSteps;
    // One plan toward the step delay's rate over more steps than any axis has; the release
    // turns it into a ramp down from the rate reached, as a pause does a program's move.
    RampPacer pacer(machine, limits, kHeldJogMaxSteps, 0.0, 0.0);
    // A jog against the way the axis last moved takes up its play first, within the ramp.
    const int32_t takeUp = takeUpNeeded(machine.state, index(axis), direction);
    for (int32_t i = 0; i < takeUp; ++i) {
        if (machine.flags.abortRequested) return JogResult::Aborted;
        takeUpPulseWith(machine, axis, direction, pacer);
    }
    bool released = false;
    JogResult result = JogResult::Done;
    for (int64_t made = 0; made < kHeldJogMaxSteps - takeUp; ++made) {
        if (machine.flags.abortRequested) {
            result = JogResult::Aborted;
            break;
        }
        // A tap makes at least one step; after it, the key is read before every step.
        if (made > 0 && !released && !held.load(std::memory_order_relaxed)) {
            released = true;
            machine.ramp.slowToStop.store(true, std::memory_order_relaxed);
        }
        if (!pacer.mayStep()) break;
        stepAxisWith(machine, axis, direction, pacer);
    }
    machine.ramp.slowToStop.store(false, std::memory_order_relaxed);
    return result;
}

// Beyond the float range the distance is an infinity of its sign: jogStepCount refuses
// +infinity and moves nothing for -infinity.
float jogDistanceFromText(std::string_view text) { return toStoredFloat(toNumber(text)); }

JogResult jogAxis(Machine& machine, AxisId axis, int direction, float jogDistance) {
    if (direction != 1 && direction != -1) return JogResult::NoSteps;
    int32_t steps = 0;
    const JogResult count = jogStepCount(jogDistance, machine.state.stepSizeMm[index(axis)], steps);
    if (count != JogResult::Done) return count;

    const MachineState& state = machine.state;
    const RampLimits limits = axisRampLimits(state, axis, state.stepDelayUs);
    // A jog against the way the axis last moved takes up its play first, within the ramp.
    const int32_t takeUp = takeUpNeeded(state, index(axis), direction);
    if (!limits.on) {
        EqualStepWaits waits{machine};
        for (int32_t i = 0; i < takeUp; ++i) {
            if (machine.flags.abortRequested) return JogResult::Aborted;
            takeUpPulseWith(machine, axis, direction, waits);
        }
        for (int32_t i = 0; i < steps; ++i) {
            if (machine.flags.abortRequested) return JogResult::Aborted;
            stepAxis(machine, axis, direction);
        }
        return JogResult::Done;
    }
    // With a ramp on the axis the jog starts and ends at its start speed like any move (a
    // pause or Stop of a program does not shorten it: only an immediate stop ends it early).
    RampPacer pacer(machine, limits, int64_t{steps} + takeUp, 0.0, 0.0);
    for (int32_t i = 0; i < takeUp; ++i) {
        if (machine.flags.abortRequested) return JogResult::Aborted;
        takeUpPulseWith(machine, axis, direction, pacer);
    }
    for (int32_t i = 0; i < steps; ++i) {
        if (machine.flags.abortRequested) return JogResult::Aborted;
        stepAxisWith(machine, axis, direction, pacer);
    }
    return JogResult::Done;
}

KeyboardPollResult pollKeyboardJog(const HeldKeys& keys, bool keyboardControlTicked, bool jogBusy,
                                   const std::function<JogResult(const KeyboardJogKey&)>& jog,
                                   const std::function<void(int32_t periodMs)>& setTimerPeriodMs) {
    if (setTimerPeriodMs) setTimerPeriodMs(kKeyboardPollPeriodMs);
    if (!keyboardControlTicked) return {};
    if (jogBusy) return {0, JogResult::RefusedBusy};
    for (const KeyboardJogKey& key : kKeyboardJogTable) {
        if (keys.isHeld(key.keyCode)) return {key.keyCode, jog(key)};
    }
    return {};
}

MoveResult returnToOrigin(Machine& machine, const std::array<double, kAxisCount>& readoutsMm) {
    MachineState& state = machine.state;
    if (scaleIsUnusable(state.scale)) return MoveResult::RefusedRange;

    float start[kAxisCount];
    if (!readoutToStart(readoutsMm[index(AxisId::X)], state.scale, start[index(AxisId::X)]) ||
        !readoutToStart(readoutsMm[index(AxisId::Y)], state.scale, start[index(AxisId::Y)]) ||
        !readoutToStart(readoutsMm[index(AxisId::Z)], 1.0, start[index(AxisId::Z)])) {
        return MoveResult::RefusedRange;
    }

    float oldStart[kAxisCount], oldTarget[kAxisCount];
    for (int a = 0; a < kAxisCount; ++a) {
        oldStart[a] = std::exchange(state.start[a], start[a]);
        oldTarget[a] = std::exchange(state.target[a], 0.0f);
    }
    const MoveResult result = moveHome(machine);
    if (result == MoveResult::RefusedRange) {  // nothing moved: leave the program's points
        for (int a = 0; a < kAxisCount; ++a) {
            state.start[a] = oldStart[a];
            state.target[a] = oldTarget[a];
        }
    }
    return result;
}

void zeroReadouts(StepDisplay& display) {
    display.axisAtMm(AxisId::X, 0.0);
    display.axisAtMm(AxisId::Y, 0.0);
    display.axisAtMm(AxisId::Z, 0.0);
}

}  // namespace vorlath
