// Backlash compensation: the take-up pulses made before an axis moves against the direction
// it last moved in. They turn the motor through the play of its screw and nut and move the
// axis nowhere, so the position, the readouts and the tool-path view never see them.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"
#include "core/machine/step_sequence.h"

namespace vorlath {

// The play of `axis` in steps, rounded as a coordinate is (millimetresToSteps); 0 when the
// axis has no play configured or no usable step size.
int32_t backlashSteps(const MachineState& state, int axis);

// The take-up pulses `axis` needs before it steps toward `direction` (+1 or -1): none when
// it last moved that way, the whole play after a reversal or before its first move, less
// what take-up pulses toward it have already made.
int32_t takeUpNeeded(const MachineState& state, int axis, int direction);

// One take-up pulse: the switches' check, the direction level, the step line low for the
// first wait, the rising edge, the second wait, exactly as a step; no position change and no
// display call.
template <class Waits>
inline void takeUpPulseWith(Machine& machine, AxisId axis, int direction, Waits& waits) {
    if (machine.inputs != nullptr && !machine.inputs->allowStep(machine, axis, direction)) return;
    MachineState& state = machine.state;
    const int a = index(axis);
    state.backlash.takeUp(a, direction);
    const AxisSettings& wiring = state.settings.axis[a];
    const int32_t port = state.settings.portAddress;
    const int32_t stepBit = bitOfPin(wiring.stepPin);
    if (directionLevel(axis, direction, wiring.invert)) {
        machine.port.SetPortBit(port, bitOfPin(wiring.dirPin));
    } else {
        machine.port.ClrPortBit(port, bitOfPin(wiring.dirPin));
    }
    machine.port.ClrPortBit(port, stepBit);
    waits.low();
    machine.port.NotPortBit(port, stepBit);
    waits.high();
}

}  // namespace vorlath
