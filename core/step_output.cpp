// One step of one axis: the only code that writes step and direction lines.
#include "core/step_output.h"

namespace vorlath {

void delayMicroseconds(MonotonicCounter& counter, int64_t us) {
    // Two fresh reads start every delay; nothing is cached between steps.
    const int64_t frequency = counter.frequency();
    const int64_t start = counter.count();
    const double target = (static_cast<double>(frequency) / 1000000.0) * static_cast<double>(us) +
                          static_cast<double>(start);
    // A target beyond the 64-bit range would never be reached; such a wait is cut at it.
    constexpr double kLimit = 9223372036854775807.0;
    const int64_t targetCount =
        target >= kLimit ? INT64_MAX
                         : (target <= -kLimit ? INT64_MIN : static_cast<int64_t>(target));
    counter.spinUntil(targetCount);
}

bool directionLevel(AxisId axis, int direction, int32_t invert) {
    const bool inverted = invert == 1;
    // With invert 0 a positive Y or Z step drives its line high, a positive X step low.
    const bool positiveLevel = axis == AxisId::X ? inverted : !inverted;
    return direction > 0 ? positiveLevel : !positiveLevel;
}

void stepAxis(Machine& machine, AxisId axis, int direction) {
    // An E-stop or a limit switch may forbid this step; the monitor then ends the motion.
    if (machine.inputs != nullptr && !machine.inputs->allowStep(machine, axis, direction)) return;
    MachineState& state = machine.state;
    const int a = index(axis);
    // Counters wrap instead of overflowing (2^31 steps is over a day of stepping).
    state.position[a] = static_cast<int32_t>(static_cast<uint32_t>(state.position[a]) +
                                             static_cast<uint32_t>(direction));

    // Handlers run here, nested: they may reload the settings, so read them afterwards.
    machine.pump.processPendingEvents(PumpSite::Step);

    const AxisSettings& wiring = state.settings.axis[a];
    const int32_t port = state.settings.portAddress;
    const int32_t stepBit = bitOfPin(wiring.stepPin);
    const int32_t dirBit = bitOfPin(wiring.dirPin);

    // Direction first, then the step line goes low: the driver sees a settled direction
    // for a whole half-period before the rising edge.
    if (directionLevel(axis, direction, wiring.invert)) {
        machine.port.SetPortBit(port, dirBit);
    } else {
        machine.port.ClrPortBit(port, dirBit);
    }
    machine.port.ClrPortBit(port, stepBit);
    delayMicroseconds(machine.counter, state.stepDelayUs);

    const double zMm =
        static_cast<double>(state.position[index(AxisId::Z)]) * state.stepSizeMm[index(AxisId::Z)];
    if (axis == AxisId::Z) {
        machine.display.setSlider(zMm);
    } else {
        machine.display.plotToolPosition(state.position[index(AxisId::X)],
                                         state.position[index(AxisId::Y)],
                                         state.position[index(AxisId::Z)]);
    }

    machine.port.NotPortBit(port, stepBit);  // low since above: this rising edge is the step
    delayMicroseconds(machine.counter, state.stepDelayUs);

    machine.display.showReadout(axis, static_cast<double>(state.position[a]) * state.stepSizeMm[a]);
    if (axis == AxisId::Z) machine.display.moveSprite(zMm);
}

}  // namespace vorlath
