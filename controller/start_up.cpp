// startUpMachine: the settings, then the record's start-up state that derives from them.
#include "controller/start_up.h"

#include "core/start_up_reset.h"

namespace vorlath {

bool startUpMachine(SettingsFile& file, MachineState& state, float scale) {
    state.settings = PortSettings{};
    const bool loaded = loadPortSettings(file, state.settings);
    resetForStartUp(state, scale);
    return loaded;
}

}  // namespace vorlath
