// The load refuses a CNC.ini whose keys after the fifteen hold a value the machine must not
// run with, and names the key; absent keys keep their defaults and refuse nothing.
#include "tests/support/refused_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings_file.h"
#include "tests/support/settings_keys_gbk.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

const test::SettingsTexts kSampleMachine = {"888", "2", "3", "0", "400", "4",   "5",  "0",
                                            "400", "6", "7", "0", "400", "600", "300"};

// Loads the sample machine with `extraLines` after its fifteen keys.
struct Loaded {
    test::TempFolder folder;
    SettingsFile file;
    PortSettings settings;
    bool found = false;

    explicit Loaded(std::string_view extraLines) {
        test::writeBytes(folder.file("CNC.ini"),
                         test::cncIni(kSampleMachine) + std::string(extraLines));
        file.programFolder = folder.path();
        found = loadPortSettings(file, settings);
    }
};

TEST(RefusedKeys, EachUnusableOrConflictingValueIsRefusedByName) {
    for (const test::RefusedKey& c : test::kRefusedKeys) {
        const Loaded loaded(c.lines);
        ASSERT_TRUE(loaded.found) << c.lines;
        ASSERT_TRUE(loaded.file.refusal.has_value()) << c.lines;
        EXPECT_EQ(loaded.file.refusal->key, c.key) << c.lines;
        EXPECT_NE(refusalText(*loaded.file.refusal).find(std::string(c.key)), std::string::npos);
    }
}

TEST(RefusedKeys, AbsentEmptyAndUsableValuesAreKept) {
    const struct {
        std::string_view lines;
        int32_t outputPin;
        float retractMm;
    } cases[] = {
        {"", 0, 2.0f},                                       // no new key: every default
        {"OutputPin=\r\nProbeRetract=\r\n", 0, 2.0f},        // empty is absent
        {"OutputPin=9\r\nProbeRetract=100\r\n", 9, 100.0f},  // Z's whole travel
        {"Input10=home-limit-x\r\nHomeOrder=XY\r\nHomeBackOff=300\r\n", 0, 2.0f},
    };
    for (const auto& c : cases) {
        const Loaded loaded(c.lines);
        ASSERT_TRUE(loaded.found);
        EXPECT_FALSE(loaded.file.refusal.has_value())
            << c.lines << ": " << refusalText(loaded.file.refusal.value_or(SettingsRefusal{}));
        EXPECT_EQ(loaded.settings.io.outputPin, c.outputPin) << c.lines;
        EXPECT_EQ(loaded.settings.io.probe.retractMm, c.retractMm) << c.lines;
    }
}

// A load after the file was mended forgets the refusal.
TEST(RefusedKeys, ALaterLoadOfAMendedFileClearsTheRefusal) {
    Loaded loaded("OutputPin=2\r\n");
    ASSERT_TRUE(loaded.file.refusal.has_value());
    test::writeBytes(loaded.folder.file("CNC.ini"),
                     test::cncIni(kSampleMachine) + "OutputPin=9\r\n");
    ASSERT_TRUE(loadPortSettings(loaded.file, loaded.settings));
    EXPECT_FALSE(loaded.file.refusal.has_value());
    EXPECT_EQ(loaded.settings.io.outputPin, 9);
}

}  // namespace
}  // namespace vorlath
