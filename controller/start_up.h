// The start-up sequence of the machine record, shared by the window and vorlath-sim.
#pragma once

#include "core/machine/machine_state.h"
#include "settings/settings_store.h"

namespace vorlath {

// Loads CNC.ini through `store` and puts what it read in force (nothing configured when the
// load refused a value: no axis moves until a load succeeds), copies that into
// state.settings, then puts the record in its start-up state (resetForStartUp with `scale`:
// start X/Y 0, the step delay of the maximum feed speed, step sizes from the pulses per mm,
// every position 0). False when the file holds no port settings (no CNC.ini, or no
// section): the record is reset all the same, from the settings as far as they were read.
bool startUpMachine(SettingsStore& store, MachineState& state, float scale);

}  // namespace vorlath
