// The spindle/laser output pin.
#include "core/switches/output_pin.h"

#include "core/machine/step_output.h"

namespace vorlath {

// Without a valid pin, only the state record is cleared; the monitor is not told.
void driveOutput(Machine& machine, bool on) {
    MachineState& s = machine.state;
    const int32_t pin = s.settings.io.outputPin;
    if (!isOutputPin(pin)) {
        s.outputOn = false;
        return;
    }
    if (on) {
        machine.port.SetPortBit(s.settings.portAddress, bitOfPin(pin));
    } else {
        machine.port.ClrPortBit(s.settings.portAddress, bitOfPin(pin));
    }
    s.outputOn = on;
    // The window's copy is updated only when a monitor is attached.
    if (machine.inputs != nullptr) machine.inputs->noteOutput(on);
}

void syncOutput(Machine& machine) {
    const MachineState& s = machine.state;
    // No port write is made when the pin already matches the wanted state.
    if (!isOutputPin(s.settings.io.outputPin) || s.outputWanted == s.outputOn) return;
    driveOutput(machine, s.outputWanted);
}

void switchOutputOff(Machine& machine) {
    // The wish is cleared even without a pin, so a later syncOutput cannot switch the output on.
    machine.state.outputWanted = false;
    if (isOutputPin(machine.state.settings.io.outputPin)) driveOutput(machine, false);
}

}  // namespace vorlath
