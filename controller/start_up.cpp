// startUpMachine: the settings, then the record's start-up state that derives from them.
#include "controller/start_up.h"

#include "core/start_up_reset.h"

namespace vorlath {

bool startUpMachine(SettingsFile& file, MachineState& state, float scale) {
    state.settings = PortSettings{};
    const bool loaded = loadPortSettings(file, state.settings);
    // A value the load refused (file.refusal names it) configures nothing: no axis moves
    // until a load succeeds.
    if (file.refusal) state.settings = PortSettings{};
    resetForStartUp(state, scale);
    return loaded;
}

}  // namespace vorlath
