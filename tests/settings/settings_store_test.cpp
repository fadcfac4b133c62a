// The one key table, and the settings store over it: a reload that leaves the settings in
// force alone, one save for the fifteen and the keys after them, and the derived values
// worked out again on every change.
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "settings/extra_keys.h"
#include "settings/key_table.h"
#include "tests/support/settings_fields.h"
#include "tests/support/settings_keys_gbk.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

const test::SettingsTexts kStoreMachine = {"888", "2", "3", "0", "400", "4",   "5",  "0",
                                           "400", "6", "7", "0", "400", "600", "300"};

// GBK: X加速度, X起始速度, 程序暂停.
constexpr const char* kXAccelGbk = "X\xBC\xD3\xCB\xD9\xB6\xC8";
constexpr const char* kXStartGbk = "X\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8";
constexpr const char* kProgramPausesGbk = "\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3";

// A CNC.ini of the machine above, then `extraLines`, in a folder of its own.
struct StoreRig {
    test::TempFolder folder;
    SettingsFile file;
    SettingsStore store{file};

    explicit StoreRig(const std::string& extraLines = {}) {
        file.programFolder = folder.path();
        write(extraLines);
    }
    void write(const std::string& extraLines) {
        test::writeBytes(path(), test::cncIni(kStoreMachine) + extraLines);
    }
    std::string path() const { return folder.file("CNC.ini"); }
};

TEST(SettingsKeyTable, TheFifteenComeFirstEachFillingItsOwnFieldAndNoNameRepeats) {
    const std::vector<SettingsKeyEntry> keys = settingsKeys();
    ASSERT_EQ(keys.size(), std::size_t(kSettingsKeyCount) + extraKeys().size());
    std::set<std::string_view> names;
    for (const SettingsKeyEntry& key : keys) EXPECT_TRUE(names.insert(key.name).second);
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        const SettingsKeyEntry& key = keys[std::size_t(i)];
        EXPECT_EQ(key.name, test::kKeysGbk[std::size_t(i)]) << i;
        PortSettings s;
        key.read(s, "12.9mm");  // the leading number, truncated, as the machine always read it
        for (int j = 0; j < kSettingsKeyCount; ++j) {
            EXPECT_EQ(portSettingsField(s, j), j == i ? 12 : 0) << i << " " << j;
        }
        EXPECT_EQ(key.write(s), "12");
        EXPECT_EQ(key.refusal, nullptr);  // the fifteen are taken as they come
    }
}

TEST(SettingsStore, AReloadReadsTheFileAndLeavesTheSettingsInForceAlone) {
    StoreRig rig;
    PortSettings inForce;
    inForce.portAddress = 632;
    rig.store.putInForce(inForce);

    const SettingsLoad& load = rig.store.reload();
    EXPECT_TRUE(load.found);
    EXPECT_FALSE(rig.store.refused());
    EXPECT_EQ(load.settings.axis[0].pulsesPerMm, 400);
    EXPECT_EQ(rig.store.path(), rig.path());
    EXPECT_EQ(rig.store.inForce(), inForce);

    rig.write(std::string(kXAccelGbk) + "=fast\r\n");
    ASSERT_TRUE(rig.store.reload().refusal.has_value());
    EXPECT_TRUE(rig.store.refused());
    EXPECT_EQ(rig.file.refusal, rig.store.lastLoad().refusal);  // what the status bar names
    EXPECT_EQ(rig.store.inForce(), inForce);

    std::filesystem::remove(rig.path());
    EXPECT_FALSE(rig.store.reload().found);
    EXPECT_FALSE(rig.store.refused());
}

TEST(SettingsStore, DerivedValuesAreWorkedOutAgainOnEveryChange) {
    StoreRig rig;
    EXPECT_EQ(rig.store.derived().stepSizeMm, (std::array<float, kAxisCount>{}));
    PortSettings s = rig.store.reload().settings;
    for (const auto& [pulses, stepMm] : {std::pair{400, 0.0025f}, std::pair{200, 0.005f},
                                         std::pair{3, 0.33333f}, std::pair{0, 0.0f}}) {
        s.axis[1].pulsesPerMm = pulses;
        s.maxFeedSpeed += 100;
        rig.store.putInForce(s);
        const DerivedSettings& derived = rig.store.derived();
        EXPECT_FLOAT_EQ(derived.stepSizeMm[1], stepMm) << pulses;
        EXPECT_FLOAT_EQ(derived.stepSizeMm[0], 0.0025f) << pulses;
        EXPECT_EQ(derived.feedStepDelayUs, stepDelayFor(s, s.maxFeedSpeed)) << pulses;
        EXPECT_EQ(derived.millingStepDelayUs, stepDelayFor(s, s.maxMillingSpeed)) << pulses;
    }
}

// The fifteen as typed and the feature keys from the edited settings go out in one save;
// a reload gives back exactly what was saved.
TEST(SettingsStore, OneSaveWritesTheFifteenAndTheFeatureKeysAndReloadsEqual) {
    StoreRig rig;
    PortSettings edited = rig.store.reload().settings;
    test::SettingsTexts texts = kStoreMachine;
    texts[index(SettingsKey::XPulsesPerMm)] = "200";
    texts[index(SettingsKey::MaxFeedSpeed)] = "750";
    edited.axis[0].pulsesPerMm = 200;
    edited.maxFeedSpeed = 750;
    edited.ramps.axis[0] = {250, 90};
    edited.pauses.programPauses = true;

    ASSERT_TRUE(rig.store.save({texts, edited}).saved);
    const std::string bytes = test::readBytes(rig.path());
    EXPECT_NE(bytes.find(test::itemLine(index(SettingsKey::XPulsesPerMm), "200")),
              std::string::npos);
    EXPECT_NE(bytes.find(std::string(kXAccelGbk) + "=250\r\n" + kXStartGbk + "=90\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find(std::string(kProgramPausesGbk) + "=1\r\n"), std::string::npos);
    const SettingsLoad& reloaded = rig.store.reload();
    EXPECT_FALSE(reloaded.refusal.has_value());
    EXPECT_EQ(reloaded.settings, edited);
}

// Features left off write nothing (the file keeps its bytes); the fifteen alone write only
// the fifteen.
TEST(SettingsStore, ASaveWritesOnlyWhatItHolds) {
    StoreRig rig(std::string(kXAccelGbk) + "=250\r\n");
    const std::string before = test::readBytes(rig.path());
    rig.store.reload();
    // Every feature off: the key the file holds is written (as 0), no other is added.
    ASSERT_TRUE(rig.store.save({std::nullopt, PortSettings{}}).saved);
    EXPECT_EQ(test::readBytes(rig.path()),
              std::string(before).replace(before.find("=250"), 4, "=0"));

    StoreRig plain;
    const std::string plainBefore = test::readBytes(plain.path());
    plain.store.reload();
    ASSERT_TRUE(plain.store.save({std::nullopt, PortSettings{}}).saved);
    EXPECT_EQ(test::readBytes(plain.path()), plainBefore);
    test::SettingsTexts texts = kStoreMachine;
    texts[0] = "632";
    ASSERT_TRUE(plain.store.save({texts, std::nullopt}).saved);
    EXPECT_EQ(test::readBytes(plain.path()), test::cncIni(texts));
}

// The feature keys alone in a new file would load every one of the fifteen as 0: without
// port settings in the file, the typed fifteen go first, or nothing is written at all.
TEST(SettingsStore, FeatureKeysNeverGoIntoAFileWithoutTheFifteen) {
    PortSettings features;
    features.ramps.axis[0] = {250, 90};
    test::SettingsTexts blank;
    test::SettingsTexts noNumber = kStoreMachine;
    noNumber[index(SettingsKey::MaxFeedSpeed)] = "abc";
    test::SettingsTexts oneBlank = kStoreMachine;
    oneBlank[index(SettingsKey::ZDirPin)] = " ";
    const struct {
        const char* what;
        std::optional<test::SettingsTexts> texts;
        FeatureSaveRefusal refusal;
        int keyIndex;
    } refused[] = {
        {"no fields", std::nullopt, FeatureSaveRefusal::NoPortSettings, -1},
        {"blank fields", blank, FeatureSaveRefusal::NoPortSettings, -1},
        {"no number", noNumber, FeatureSaveRefusal::NotANumber, index(SettingsKey::MaxFeedSpeed)},
        {"one blank", oneBlank, FeatureSaveRefusal::NotANumber, index(SettingsKey::ZDirPin)},
    };
    for (const auto& c : refused) {
        test::TempFolder folder;
        SettingsFile file{folder.path(), {}, {}, 0, {}};
        SettingsStore store(file);
        store.reload();
        const FeatureSaveResult result = store.saveFeatures(features, c.texts);
        EXPECT_EQ(result.refusal, c.refusal) << c.what;
        EXPECT_EQ(result.keyIndex, c.keyIndex) << c.what;
        EXPECT_FALSE(result.save.saved) << c.what;
        EXPECT_TRUE(test::folderEntries(folder.path()).empty()) << c.what;
    }

    test::TempFolder folder;
    SettingsFile file{folder.path(), {}, {}, 0, {}};
    SettingsStore store(file);
    store.reload();
    const FeatureSaveResult result = store.saveFeatures(features, kStoreMachine);
    EXPECT_EQ(result.refusal, FeatureSaveRefusal::None);
    EXPECT_TRUE(result.wrotePortSettings);
    ASSERT_TRUE(result.save.saved);
    const SettingsLoad& loaded = store.reload();
    ASSERT_TRUE(loaded.found);
    PortSettings expected =
        test::settingsOf({888, 2, 3, 0, 400, 4, 5, 0, 400, 6, 7, 0, 400, 600, 300});
    expected.ramps = features.ramps;
    EXPECT_EQ(loaded.settings, expected);

    // With the port settings in the file the typed fifteen are not written.
    test::SettingsTexts other = kStoreMachine;
    other[0] = "632";
    const FeatureSaveResult again = store.saveFeatures(PortSettings(expected), other);
    EXPECT_FALSE(again.wrotePortSettings);
    EXPECT_EQ(store.reload().settings.portAddress, 888);
}

TEST(SettingsStore, NothingIsSavedBeforeALoadHasSaidWhereTheFileIs) {
    StoreRig rig;
    const SettingsSaveResult result = rig.store.save({kStoreMachine, PortSettings{}});
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.error, 0);
}

}  // namespace
}  // namespace vorlath
