// CNC.ini: where it is, and the reader and writer of its section of port settings.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine_state.h"
#include "settings/settings_key.h"

namespace vorlath {

// "端口设置", in GBK: the section of CNC.ini that holds the port settings.
inline constexpr std::string_view kPortSettingsSection = "\xB6\xCB\xBF\xDA\xC9\xE8\xD6\xC3";

// Remembers where CNC.ini is. `programFolder` is injectable so tests use a temporary
// folder; the application sets it to the executable's folder.
struct SettingsFile {
    std::string programFolder;              // without a trailing separator
    std::string settingsPath;               // programFolder + "/CNC.ini", set by every load
    std::vector<std::string> sectionNames;  // as listed by the last load that found the file
    int32_t sectionIndex = 0;               // 1-based; one past the end after a failed search
};

// Reads the fifteen keys of the port-settings section, and the keys after them
// (extra_keys.h), into `settings`. False (and nothing
// changed) when the file or the section is missing.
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

// Writes the fifteen texts, in key order, as the values of the section. A failed write,
// or a file the process may not write, leaves the old file as it was.
SettingsSaveResult savePortSettings(SettingsFile& file,
                                    const std::array<std::string, kSettingsKeyCount>& texts);

}  // namespace vorlath
