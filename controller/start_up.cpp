// startUpMachine: the settings, then the record's start-up state that derives from them.
#include "controller/start_up.h"

#include "core/machine/start_up_reset.h"

namespace vorlath {

bool startUpMachine(SettingsStore& store, MachineState& state, float scale) {
    const SettingsLoad& load = store.reload();
    store.putInForce(load.refusal ? PortSettings{} : load.settings);
    state.settings = store.inForce();
    resetForStartUp(state, scale);
    return load.found;
}

}  // namespace vorlath
