// The one table of CNC.ini's port-settings section: every key, the fifteen first, each
// described once by its name and how its field is read, written and checked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/machine/machine_state.h"

namespace vorlath {

struct SettingsKeyEntry {
    std::string_view name;  // GBK bytes, unique across the section
    // Fills the key's field of `settings` from the value's text; an empty text (the key is
    // absent) sets the field's default (0 for the fifteen, "off" for a feature's key).
    void (*read)(PortSettings& settings, std::string_view text);
    // The value's text as saved.
    std::string (*write)(const PortSettings& settings);
    // Whether the field holds its default (then an absent key stays absent on save).
    bool (*isDefault)(const PortSettings& settings);
    // Why a present value's text cannot be used ("is no number", "is out of 1..1000000"), or
    // empty when it can. A load refuses the settings for the first such key. Null: every
    // text is read (the fifteen, which the machine has always taken as they come).
    std::string (*refusal)(std::string_view text);
};

// Every key in file order: the fifteen (settings_key.h), then each feature's keys
// (extra_keys.h).
std::vector<SettingsKeyEntry> settingsKeys();

}  // namespace vorlath
