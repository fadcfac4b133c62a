// Keys of CNC.ini's port-settings section after the fifteen: each machine feature that
// needs settings of its own (ramps, switches and outputs, pauses) brings a table of keys.
//
// A key that is absent (or empty) leaves the feature's default, which is always "off", so
// a file without the new keys behaves exactly as before. Saving writes a key only when its
// value is not the default or when the file already has it: a file saved with the features
// left off keeps its bytes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine_state.h"
#include "settings/settings_file.h"

namespace vorlath {

class IniDocument;

struct ExtraKey {
    std::string_view name;  // GBK bytes, unique across every table
    // Fills the key's field of `settings` from the value's text; an empty text (the key is
    // absent) sets the default.
    void (*read)(PortSettings& settings, std::string_view text);
    // The value's text as saved.
    std::string (*write)(const PortSettings& settings);
    // Whether the field holds its default (then an absent key stays absent on save).
    bool (*isDefault)(const PortSettings& settings);
    // Why a present value's text cannot be used ("is no number", "is out of 1..1000000"), or
    // empty when it can. A load refuses the settings for the first such key.
    std::string (*refusal)(std::string_view text);
};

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

// Writes the extra keys of `settings` into the port-settings section of the file that the
// last load found, in one atomic replacement; the fifteen keys are not touched. Nothing is
// written (and saved is true) when no key needs writing.
SettingsSaveResult saveExtraSettings(SettingsFile& file, const PortSettings& settings);

}  // namespace vorlath
