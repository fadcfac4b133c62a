// Keys of CNC.ini's port-settings section after the fifteen: each machine feature that
// needs settings of its own (ramps, switches and outputs, pauses) brings a table of keys.
//
// A key that is absent (or empty) leaves the feature's default, which is always "off", so
// a file without the new keys behaves exactly as before. Saving writes a key only when its
// value is not the default or when the file already has it: a file saved with the features
// left off keeps its bytes. Loading and saving go through settings_file.h.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine/machine_state.h"
#include "settings/key_table.h"
#include "settings/settings_file.h"

namespace vorlath {

class IniDocument;

// A feature's key: an entry of the section's one key table (key_table.h).
using ExtraKey = SettingsKeyEntry;

// Every feature's keys, in the order they follow the fifteen in the file.
std::vector<ExtraKey> extraKeys();

// Reads `keys` from `section` of `document` into `settings`.
void readExtraKeys(const IniDocument& document, std::string_view section,
                   std::span<const ExtraKey> keys, PortSettings& settings);

// The first of `keys` present in `section` of `document` whose value cannot be used, then
// the first conflict between the values read into `settings` (settings_conflicts.h).
std::optional<SettingsRefusal> refusedExtraKey(const IniDocument& document,
                                               std::string_view section,
                                               std::span<const ExtraKey> keys,
                                               const PortSettings& settings);

// The items a save of `settings` writes: keys whose value is not the default, and keys the
// document already holds.
struct ExtraItem {
    std::string_view key;
    std::string value;
};
std::vector<ExtraItem> extraItemsToWrite(const IniDocument& document, std::string_view section,
                                         std::span<const ExtraKey> keys,
                                         const PortSettings& settings);

}  // namespace vorlath
