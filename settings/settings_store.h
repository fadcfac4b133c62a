// SettingsStore: the one owner of CNC.ini's port settings. It is the only place the file is
// loaded and saved, and it holds the one set of settings in force with the values derived
// from it. The windows edit copies and hand them back through the controller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/machine/machine_state.h"
#include "settings/settings_file.h"

namespace vorlath {

// What the last load found.
struct SettingsLoad {
    bool found = false;     // the file and its section were there
    PortSettings settings;  // as read (every field 0 or off when not found)
    // A value the machine must not run with (file.refusal): these settings are shown but
    // never put in force.
    std::optional<SettingsRefusal> refusal;
};

// Why a save of the keys after the fifteen wrote nothing.
enum class FeatureSaveRefusal : uint8_t {
    None,
    NoPortSettings,  // the file has no port settings yet and none were typed
    NotANumber,      // the file has no port settings yet and one typed is no number
};

struct FeatureSaveResult {
    FeatureSaveRefusal refusal = FeatureSaveRefusal::None;
    int keyIndex = -1;               // NotANumber: the key (0-based, in CNC.ini's order)
    bool wrotePortSettings = false;  // the fifteen were written with them
    SettingsSaveResult save;         // how the write went (nothing written when refused)
};

// What the machine works out from a set of settings.
struct DerivedSettings {
    std::array<float, kAxisCount> stepSizeMm{};  // 0: the axis is unusable
    int32_t feedStepDelayUs = 0;                 // the step delay of the maximum feed speed
    int32_t millingStepDelayUs = 0;              // and of the maximum milling speed
    bool operator==(const DerivedSettings&) const = default;
};

DerivedSettings deriveSettings(const PortSettings& settings);

class SettingsStore {
public:
    // `file` says where CNC.ini is (and records the last load's sections and refusal); it
    // must outlive the store.
    explicit SettingsStore(SettingsFile& file) : file_(file) {}
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const SettingsFile& file() const { return file_; }
    const std::string& path() const { return file_.settingsPath; }

    // Reads the file again. What is in force does not change: the caller decides.
    const SettingsLoad& reload();
    const SettingsLoad& lastLoad() const { return lastLoad_; }
    // The last load found a value the machine must not run with.
    bool refused() const { return lastLoad_.refusal.has_value(); }

    // Writes the fifteen's texts and/or the keys after them, in one replacement of the file
    // (saveSettings). What is in force does not change.
    SettingsSaveResult save(const SettingsToSave& what) { return saveSettings(file_, what); }
    // Writes the keys after the fifteen from `features`. When the last load found no port
    // settings (no file, or no section), a file of these keys alone would load every one of
    // the fifteen as 0: the fifteen are written with them from `portTexts` (as the port
    // settings window holds them), and when there are none, or one of them is no number,
    // nothing is written.
    FeatureSaveResult saveFeatures(
        const PortSettings& features,
        const std::optional<std::array<std::string, kSettingsKeyCount>>& portTexts);

    // The set in force and what derives from it, recomputed on every change.
    const PortSettings& inForce() const { return inForce_; }
    const DerivedSettings& derived() const { return derived_; }
    void putInForce(const PortSettings& settings);

private:
    SettingsFile& file_;
    SettingsLoad lastLoad_;
    PortSettings inForce_{};
    DerivedSettings derived_ = deriveSettings(PortSettings{});
};

}  // namespace vorlath
