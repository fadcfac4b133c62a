// CNC.ini: where it is, and the reader and writer of its section of port settings.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine/machine_state.h"
#include "settings/settings_key.h"

namespace vorlath {

// "端口设置", in GBK: the section of CNC.ini that holds the port settings.
inline constexpr std::string_view kPortSettingsSection = "\xB6\xCB\xBF\xDA\xC9\xE8\xD6\xC3";

// A value of a key after the fifteen that the machine must not run with: unreadable, out of
// its range, or in conflict with another key.
struct SettingsRefusal {
    std::string key;     // the key's name, UTF-8 (as the window and vorlath-sim show it)
    std::string value;   // the value's text as in the file
    std::string reason;  // in English: "is no number", "is a step or direction pin", ...
    bool operator==(const SettingsRefusal&) const = default;
};

// "CNC.ini: OutputPin=2 is a step or direction pin".
std::string refusalText(const SettingsRefusal& refusal);

// Remembers where CNC.ini is. `programFolder` is injectable so tests use a temporary
// folder; the application sets it to the executable's folder.
struct SettingsFile {
    std::string programFolder;              // without a trailing separator
    std::string settingsPath;               // programFolder + "/CNC.ini", set by every load
    std::vector<std::string> sectionNames;  // as listed by the last load that found the file
    int32_t sectionIndex = 0;               // 1-based; one past the end after a failed search
    // Set by a load that found a value the machine must not run with; cleared by every
    // other load.
    std::optional<SettingsRefusal> refusal;
};

// The one load of the port-settings section: reads every key of the table (key_table.h),
// the fifteen and the keys after them, into `settings`. False (and nothing changed) when
// the file or the section is missing. A value after the fifteen that cannot be used sets
// file.refusal; the fields are still filled (a refused value gives its field's default), so
// the settings windows can show them, but whoever puts settings in force must refuse them.
// The application loads through its SettingsStore (settings_store.h), which calls this.
bool loadPortSettings(SettingsFile& file, PortSettings& settings);

// The field of `settings` that key `key` (0-based, in the section's key order, see
// SettingsKey) fills.
// Precondition: 0 <= key < kSettingsKeyCount.
int32_t& portSettingsField(PortSettings& settings, int key);
int32_t portSettingsField(const PortSettings& settings, int key);

// How a save went. `error` is the errno of the failure (0 when saved, or when no load has
// said where the file is).
struct SettingsSaveResult {
    bool saved = false;
    int error = 0;
};

// What one save writes: the fifteen as typed (their texts, in key order, each written as
// it stands), the keys after them from a set of settings (extra_keys.h: a key is written
// when its value is not the default or the file already has it), or both.
struct SettingsToSave {
    std::optional<std::array<std::string, kSettingsKeyCount>> texts;
    std::optional<PortSettings> features;
};

// The one save of the port-settings section: everything `what` holds goes into the file
// that the last load found, in one atomic replacement, so the file holds either all the old
// values or all the new ones. A failed write, or a file the process may not write, leaves
// the old file as it was. Nothing is written (and saved is true) when nothing needs
// writing.
SettingsSaveResult saveSettings(SettingsFile& file, const SettingsToSave& what);

// The fifteen texts alone (saveSettings).
SettingsSaveResult savePortSettings(SettingsFile& file,
                                    const std::array<std::string, kSettingsKeyCount>& texts);

}  // namespace vorlath
