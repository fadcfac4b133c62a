// The keys after the fifteen: an absent key gives the default, and a save writes only what
// is set or already there, so a file saved with every feature off keeps its bytes.
#include "settings/extra_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gbk_names.h"
#include "platform/ini_document.h"
#include "settings/ramp_keys.h"

namespace vorlath {
namespace {

// A stand-in feature with one key, kept in a field the fifteen do not use in these tests.
constexpr std::string_view kKey = "Feature";
const ExtraKey kTable[] = {{
    kKey,
    [](PortSettings& s, std::string_view text) {
        s.maxMillingSpeed = text.empty() ? 0 : std::stoi(std::string(text));
    },
    [](const PortSettings& s) { return std::to_string(s.maxMillingSpeed); },
    [](const PortSettings& s) { return s.maxMillingSpeed == 0; },
    nullptr,
}};

IniDocument documentWith(const std::string& body) {
    return IniDocument(std::string("[") + std::string(kPortSettingsSection) + "]\r\n" + body);
}

TEST(ExtraKeys, AnAbsentKeySetsTheDefaultAndAPresentOneItsValue) {
    PortSettings s;
    s.maxMillingSpeed = 55;
    readExtraKeys(documentWith("X=1\r\n"), kPortSettingsSection, kTable, s);
    EXPECT_EQ(s.maxMillingSpeed, 0);
    readExtraKeys(documentWith("Feature=7\r\n"), kPortSettingsSection, kTable, s);
    EXPECT_EQ(s.maxMillingSpeed, 7);
}

TEST(ExtraKeys, ASaveWritesOnlyWhatIsSetOrAlreadyThere) {
    PortSettings off;
    EXPECT_TRUE(extraItemsToWrite(documentWith(""), kPortSettingsSection, kTable, off).empty());

    const auto back = extraItemsToWrite(documentWith("Feature=3\r\n"), kPortSettingsSection, kTable,
                                        off);  // switched off again: written as off
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].value, "0");

    PortSettings on;
    on.maxMillingSpeed = 12;
    const auto set = extraItemsToWrite(documentWith(""), kPortSettingsSection, kTable, on);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].key, kKey);
    EXPECT_EQ(set[0].value, "12");
}

TEST(RampKeys, EachAxisReadsItsOwnPairAndWritesOnlyWhatIsSet) {
    // X加速度, Y起始速度, Z加速度, 驱动细分 in GBK; the others absent.
    const IniDocument file = documentWith(
        "X\xBC\xD3\xCB\xD9\xB6\xC8=250\r\n"
        "Y\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8=90.7\r\n"
        "Z\xBC\xD3\xCB\xD9\xB6\xC8=40\r\n"
        "\xC7\xFD\xB6\xAF\xCF\xB8\xB7\xD6=8\r\n");
    const std::vector<ExtraKey> keys = extraKeys();
    PortSettings s;
    s.ramps.axis[0].startSpeedMmPerMin = 5;  // absent: back to 0
    readExtraKeys(file, kPortSettingsSection, keys, s);
    EXPECT_EQ(s.ramps.axis[0], (AxisRamp{250, 0}));
    EXPECT_EQ(s.ramps.axis[1], (AxisRamp{0, 90}));
    EXPECT_EQ(s.ramps.axis[2], (AxisRamp{40, 0}));
    EXPECT_EQ(s.ramps.microstepsPerFullStep, 8);
    EXPECT_EQ(s.ramps.coastIntervals(), 9);

    // The four keys present are written back; nothing else.
    const auto items = extraItemsToWrite(file, kPortSettingsSection, keys, s);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].value, "250");
    EXPECT_EQ(items[1].value, "90");
    EXPECT_EQ(items[2].value, "40");
    EXPECT_EQ(items[3].value, "8");
    EXPECT_TRUE(
        extraItemsToWrite(documentWith(""), kPortSettingsSection, keys, PortSettings{}).empty());
}

// An operator's editor may have saved CNC.ini in UTF-8: every key name must convert, or its
// value could neither be read from such a file nor saved into it. Names are unique too.
TEST(ExtraKeys, EveryNameConvertsToUtf8AndIsUnique) {
    const std::vector<ExtraKey> keys = extraKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(gbkToUtf8(keys[i].name).has_value()) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(keys[i].name, keys[j].name) << i;
    }
}

}  // namespace
}  // namespace vorlath
