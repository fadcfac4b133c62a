// The port settings of the sample CNC.ini, for tests that build a machine in code.
#pragma once

#include "core/machine/machine_state.h"
#include "core/machine/start_up_reset.h"

namespace vorlath::test {

// Port 888; X on pins 2/3, Y on 4/5, Z on 6/7, none inverted; 400 pulses per mm on every
// axis; 600 mm/min rapid, 300 mm/min cutting.
inline PortSettings sampleSettings() {
    PortSettings s;
    s.portAddress = 888;
    s.axis[0] = {2, 3, 0, 400};
    s.axis[1] = {4, 5, 0, 400};
    s.axis[2] = {6, 7, 0, 400};
    s.maxFeedSpeed = 600;
    s.maxMillingSpeed = 300;
    return s;
}

// A machine with the sample settings in its start-up state (scale 1).
inline MachineState sampleMachine() {
    MachineState s;
    s.settings = sampleSettings();
    resetForStartUp(s, 1.0f);
    return s;
}

}  // namespace vorlath::test
