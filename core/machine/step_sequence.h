// The order of one step's port writes and display calls, shared by the unramped step (two
// equal waits) and the ramped one (waits until planned times).
#pragma once

#include "core/machine/machine.h"
#include "core/machine/step_output.h"

namespace vorlath {

// With an input monitor, it first reads the switches and may refuse the step (nothing is
// written). Then: position += direction; direction level; ClrPortBit(step); waits.low();
// toolAtSteps (X/Y) or zAtMm (Z); NotPortBit(step); waits.high(); axisAtMm. Nothing else runs
// inside a step: what another thread asks for is seen through flags the caller reads
// between steps, and the settings cannot change while a job runs.
template <class Waits>
inline void stepAxisWith(Machine& machine, AxisId axis, int direction, Waits& waits) {
    // An E-stop or a limit switch may forbid this step; the monitor then ends the motion.
    if (machine.inputs != nullptr && !machine.inputs->allowStep(machine, axis, direction)) return;
    MachineState& state = machine.state;
    const int a = index(axis);
    // Counters wrap instead of overflowing (2^31 steps is over a day of stepping).
    state.position[a] = static_cast<int32_t>(static_cast<uint32_t>(state.position[a]) +
                                             static_cast<uint32_t>(direction));
    state.backlash.realStep(a, direction);  // the nut now bears on this side

    const AxisSettings& wiring = state.settings.axis[a];
    const int32_t port = state.settings.portAddress;
    const int32_t stepBit = bitOfPin(wiring.stepPin);
    const int32_t dirBit = bitOfPin(wiring.dirPin);

    // Direction first, then the step line goes low: the driver sees a settled direction
    // for a whole low phase before the rising edge.
    if (directionLevel(axis, direction, wiring.invert)) {
        machine.port.SetPortBit(port, dirBit);
    } else {
        machine.port.ClrPortBit(port, dirBit);
    }
    machine.port.ClrPortBit(port, stepBit);
    waits.low();

    const double zMm =
        static_cast<double>(state.position[index(AxisId::Z)]) * state.stepSizeMm[index(AxisId::Z)];
    if (axis == AxisId::Z) {
        machine.display.zAtMm(zMm);
    } else {
        machine.display.toolAtSteps(state.position[index(AxisId::X)],
                                    state.position[index(AxisId::Y)],
                                    state.position[index(AxisId::Z)]);
    }

    machine.port.NotPortBit(port, stepBit);  // low since above: this rising edge is the step
    waits.high();

    machine.display.axisAtMm(axis, static_cast<double>(state.position[a]) * state.stepSizeMm[a]);
}

}  // namespace vorlath
