// The plausibility checks of typed settings: values no machine uses, found key by key.
// Values out of range are still saved as typed, texts that are no number are not; the
// settings window words each problem before Save.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/machine/machine_state.h"
#include "settings/settings_key.h"

namespace vorlath {

enum class SettingsProblemCode : uint8_t {
    NotAPortAddress,  // the port address is neither 0 (no port) nor an I/O address
    OutOfRange,       // a pin, pulses per mm or a speed outside the key's range
    NotANumber,       // a text that does not begin with a number: it would load as 0
};

struct SettingsProblem {
    SettingsKey key;
    SettingsProblemCode code;
    int32_t value;  // the text as the settings file's reader reads it
    int32_t low;    // the key's range, both ends included
    int32_t high;
    std::string text;  // NotANumber: the text as typed
};

// Checks each non-empty text. A text that does not begin with a number (any of the
// fifteen) is NotANumber: the reader would take it as 0, and a speed or pulses per mm of 0
// stalls the machine; the window refuses to save it. The others are read as the settings
// file's reader reads them: port address
// 0 (no port) or an I/O address 1–65535, step and direction pins 2–9, pulses per mm and
// both speeds 1–100,000. Invert flags are not checked (every value but 1 means "not
// inverted"). Blank texts are not checked: nothing has been typed. In key order.
std::vector<SettingsProblem> checkSettingsTexts(
    const std::array<std::string, kSettingsKeyCount>& texts);

// The settings the texts give when saved and loaded again.
PortSettings settingsFromTexts(const std::array<std::string, kSettingsKeyCount>& texts);

}  // namespace vorlath
