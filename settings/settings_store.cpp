// SettingsStore: the load, the save and the set in force.
#include "settings/settings_store.h"

#include <cstddef>
#include <utility>

#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"

namespace vorlath {

DerivedSettings deriveSettings(const PortSettings& settings) {
    DerivedSettings derived;
    for (int a = 0; a < kAxisCount; ++a) {
        derived.stepSizeMm[std::size_t(a)] = stepSizeFor(settings.axis[a].pulsesPerMm);
    }
    derived.feedStepDelayUs = stepDelayFor(settings, settings.maxFeedSpeed);
    derived.millingStepDelayUs = stepDelayFor(settings, settings.maxMillingSpeed);
    return derived;
}

const SettingsLoad& SettingsStore::reload() {
    SettingsLoad load;
    load.found = loadPortSettings(file_, load.settings);
    load.refusal = file_.refusal;
    lastLoad_ = std::move(load);
    return lastLoad_;
}

void SettingsStore::putInForce(const PortSettings& settings) {
    inForce_ = settings;
    derived_ = deriveSettings(settings);
}

}  // namespace vorlath
