// SettingsStore: the load, the save and the set in force.
#include "settings/settings_store.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "core/numbers.h"

namespace vorlath {

// Each axis's step size comes from its pulses per millimetre, and the two step delays come from
// the maximum feed and milling speeds. The default member initializer and putInForce both call
// this, so derived_ always matches inForce_.
DerivedSettings deriveSettings(const PortSettings& settings) {
    DerivedSettings derived;
    for (int a = 0; a < kAxisCount; ++a) {
        derived.stepSizeMm[std::size_t(a)] = stepSizeFor(settings.axis[a].pulsesPerMm);
    }
    derived.feedStepDelayUs = stepDelayFor(settings, settings.maxFeedSpeed);
    derived.millingStepDelayUs = stepDelayFor(settings, settings.maxMillingSpeed);
    return derived;
}

// A fresh SettingsLoad is built, so nothing from an earlier load survives. The refusal is copied
// only after loadPortSettings, which records it in file_. The returned reference stays valid but
// changes on the next reload.
const SettingsLoad& SettingsStore::reload() {
    SettingsLoad load;
    load.found = loadPortSettings(file_, load.settings);
    load.refusal = file_.refusal;
    lastLoad_ = std::move(load);
    return lastLoad_;
}

FeatureSaveResult SettingsStore::saveFeatures(
    const PortSettings& features,
    const std::optional<std::array<std::string, kSettingsKeyCount>>& portTexts) {
    FeatureSaveResult result;
    // The file already holds the port settings, so only the features are written. The nullopt
    // leaves the fifteen in the file as they are.
    if (lastLoad_.found) {
        result.save = save({std::nullopt, features});
        return result;
    }
    // A text counts as typed when it holds anything besides spaces and tabs; "  \t" does not.
    const auto typed = [](const std::string& text) {
        return text.find_first_not_of(" \t") != std::string::npos;
    };
    if (!portTexts || std::none_of(portTexts->begin(), portTexts->end(), typed)) {
        result.refusal = FeatureSaveRefusal::NoPortSettings;
        return result;
    }
    // The first text that does not begin with a number stops the save, and keyIndex names it.
    // Nothing is written in that case.
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        if (!beginsWithNumber((*portTexts)[std::size_t(i)])) {
            result.refusal = FeatureSaveRefusal::NotANumber;
            result.keyIndex = i;
            return result;
        }
    }
    result.save = save({portTexts, features});
    // This is true only when the replacement of the file succeeded, since it follows save.saved.
    result.wrotePortSettings = result.save.saved;
    return result;
}

// derived_ is recomputed in the same call, so the two never disagree.
void SettingsStore::putInForce(const PortSettings& settings) {
    inForce_ = settings;
    derived_ = deriveSettings(settings);
}

}  // namespace vorlath
