// PortSettings as the fifteen integers of CNC.ini's keys, and a scratch folder holding a
// CNC.ini, shared by the settings and hostile-input tests.
//
// The field list is written out here on purpose instead of going through the production
// portSettingsField: the tests check that each key of the file lands in its own field,
// which they could not do with the mapping under test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_file.h"
#include "tests/support/temp_files.h"

namespace vorlath::test {

// The fields in key order: port, X step/dir/invert/pulses, Y ..., Z ..., feed, milling.
using Fields = std::array<int32_t, kSettingsKeyCount>;

inline Fields fieldsOf(const PortSettings& s) {
    return {s.portAddress,         s.axis[0].stepPin, s.axis[0].dirPin, s.axis[0].invert,
            s.axis[0].pulsesPerMm, s.axis[1].stepPin, s.axis[1].dirPin, s.axis[1].invert,
            s.axis[1].pulsesPerMm, s.axis[2].stepPin, s.axis[2].dirPin, s.axis[2].invert,
            s.axis[2].pulsesPerMm, s.maxFeedSpeed,    s.maxMillingSpeed};
}

inline PortSettings settingsOf(const Fields& f) {
    PortSettings s;
    s.portAddress = f[0];
    for (int a = 0; a < kAxisCount; ++a) {
        const auto i = static_cast<std::size_t>(4 * a);
        s.axis[a] = AxisSettings{f[i + 1], f[i + 2], f[i + 3], f[i + 4]};
    }
    s.maxFeedSpeed = f[13];
    s.maxMillingSpeed = f[14];
    return s;
}

// What the settings hold before a load, so that an untouched field shows.
inline constexpr Fields kBefore = {-1, -2,  -3,  -4,  -5,  -6,  -7, -8,
                                   -9, -10, -11, -12, -13, -14, -15};

// A scratch folder, optionally holding CNC.ini, and the SettingsFile pointing at it.
struct CncFolder {
    TempFolder folder;
    SettingsFile file;
    PortSettings settings = settingsOf(kBefore);

    CncFolder() { file.programFolder = folder.path(); }  // no CNC.ini
    explicit CncFolder(std::string_view bytes) : CncFolder() { writeBytes(path(), bytes); }

    std::string path() const { return folder.file("CNC.ini"); }
    // Loads into `settings`, as the controller does.
    bool load() { return loadPortSettings(file, settings); }
    // Loads into settings holding kBefore: the fields, or nothing when the load fails (which
    // must then have changed no field).
    std::optional<Fields> loadFields() {
        settings = settingsOf(kBefore);
        if (!load()) {
            EXPECT_EQ(fieldsOf(settings), kBefore) << "a failed load changed a field";
            return std::nullopt;
        }
        return fieldsOf(settings);
    }
};

}  // namespace vorlath::test
