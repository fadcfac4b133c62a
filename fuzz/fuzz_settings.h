// The settings the fuzz targets run under: CNC.ini value texts, ordinary and hostile.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/machine/machine_state.h"
#include "core/numbers.h"
#include "settings/settings_file.h"
#include "tests/support/settings_keys_gbk.h"

namespace vorlath::fuzz {

using SettingsTexts = std::array<std::string, kSettingsKeyCount>;

// The section "端口设置" and its fifteen keys in GBK, in key order.
using test::kKeysGbk;
using test::kSectionGbk;

// In the key order of CNC.ini: port, X step/dir/invert/pulses, Y ..., Z ..., feed, milling.
inline const std::array<SettingsTexts, 7>& settingsTable() {
    static const std::array<SettingsTexts, 7> table = {{
        // The sample machine.
        {"888", "2", "3", "0", "400", "4", "5", "0", "400", "6", "7", "0", "400", "600", "300"},
        // Coarse axes, so moves of a few millimetres run to their end within a step budget.
        {"888", "2", "3", "1", "10", "4", "5", "0", "10", "6", "7", "1", "10", "600", "300"},
        // Empty values: everything 0, no usable axis.
        {"", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
        // Numbers at and beyond the edges of what a value can mean.
        {"1e309", "-0", "nan", "inf", "2147483648", "-2147483649", "4294967296", "1e-309", " 7 ",
         "0x10", "-400", "400.9", "-3.7", "99999999999999999999", "abc"},
        // Pins and invert flags out of range (the extremes of the 32-bit range among them).
        {"888", "-2147483648", "10", "2", "5", "-1", "2147483647", "-2147483648", "5", "9", "9",
         "-1", "2", "2147483647", "-2147483648"},
        // One pin for everything, 1 pulse per mm, 1 mm/min.
        {"888", "2", "2", "1", "1", "2", "2", "1", "1", "2", "2", "1", "1", "1", "1"},
        // Pulse counts too fine for a step size, and extreme speeds.
        {"888", "2", "3", "0", "2147483647", "4", "5", "0", "100000", "6", "7", "0", "3",
         "2147483647", "1"},
    }};
    return table;
}

inline const SettingsTexts& pickSettingsTexts(uint8_t selector) {
    return settingsTable()[selector % settingsTable().size()];
}

// The texts as loadPortSettings would store them.
inline PortSettings settingsFromTexts(const SettingsTexts& texts) {
    int32_t v[kSettingsKeyCount];
    for (int i = 0; i < kSettingsKeyCount; ++i) v[i] = truncateToInt32(toNumber(texts[i]));
    PortSettings s;
    s.portAddress = v[0];
    for (int a = 0; a < kAxisCount; ++a) {
        s.axis[a] = AxisSettings{v[1 + 4 * a], v[2 + 4 * a], v[3 + 4 * a], v[4 + 4 * a]};
    }
    s.maxFeedSpeed = v[13];
    s.maxMillingSpeed = v[14];
    return s;
}

inline PortSettings pickSettings(uint8_t selector) {
    return settingsFromTexts(pickSettingsTexts(selector));
}

// Scale box texts, ordinary and not (read with toNumber, as the window reads its box).
inline const char* pickScaleText(uint8_t selector) {
    constexpr const char* kTexts[] = {"1",     "2",    "0.5",   "0.001",  "0",  "-1",
                                      "1e-30", "1e30", "1e999", "-1e999", "abc"};
    return kTexts[selector % (sizeof kTexts / sizeof kTexts[0])];
}

// G-code scales, ordinary and not.
inline float pickScale(uint8_t selector) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kScales[] = {1.0f,   2.0f,  0.5f, 0.001f, 0.0f, -1.0f,
                                 1e-30f, 1e30f, kInf, -kInf,  NAN};
    return kScales[selector % (sizeof kScales / sizeof kScales[0])];
}

}  // namespace vorlath::fuzz
