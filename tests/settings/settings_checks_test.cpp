// The settings checks: each checked key's range at both ends, the texts read as the
// settings file's reader reads them, and what is never checked.
#include "settings/settings_checks.h"

#include <gtest/gtest.h>

namespace vorlath {
namespace {

using Texts = std::array<std::string, kSettingsKeyCount>;

// The sample machine's texts: no problem anywhere.
Texts sampleTexts() {
    return {"888", "2", "3", "0", "400", "4", "5", "0", "400", "6", "7", "0", "400", "600", "300"};
}

struct RangeCase {
    SettingsKey key;
    const char* text;
    bool problem;
    int32_t value;  // as read
};

class SettingsRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SettingsRangeTest, MarksOnlyValuesOutsideTheKeysRange) {
    const RangeCase& c = GetParam();
    Texts texts = sampleTexts();
    texts[std::size_t(index(c.key))] = std::string(c.text);
    const std::vector<SettingsProblem> problems = checkSettingsTexts(texts);
    ASSERT_EQ(problems.size(), c.problem ? 1u : 0u) << c.text;
    if (!c.problem) return;
    EXPECT_EQ(problems[0].key, c.key);
    EXPECT_EQ(problems[0].value, c.value);
    EXPECT_EQ(problems[0].code, c.key == SettingsKey::PortAddress
                                    ? SettingsProblemCode::NotAPortAddress
                                    : SettingsProblemCode::OutOfRange);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsRangeTest,
    ::testing::Values(RangeCase{SettingsKey::PortAddress, "0", false, 0},
                      RangeCase{SettingsKey::PortAddress, "65535", false, 65535},
                      RangeCase{SettingsKey::PortAddress, "65536", true, 65536},
                      RangeCase{SettingsKey::PortAddress, "-1", true, -1},
                      RangeCase{SettingsKey::XStepPin, "1", true, 1},
                      RangeCase{SettingsKey::XStepPin, "2", false, 2},
                      RangeCase{SettingsKey::ZDirPin, "9.9", false, 9},  // read as 9
                      RangeCase{SettingsKey::ZDirPin, "10", true, 10},
                      RangeCase{SettingsKey::YPulsesPerMm, "0", true, 0},
                      RangeCase{SettingsKey::YPulsesPerMm, "100000", false, 100000},
                      RangeCase{SettingsKey::MaxFeedSpeed, "100001", true, 100001},
                      RangeCase{SettingsKey::MaxMillingSpeed, "1", false, 1},
                      RangeCase{SettingsKey::XInvert, "7", false, 0},    // never checked
                      RangeCase{SettingsKey::XStepPin, " \t", false, 0}  // nothing typed
                      ));

// A text that does not begin with a number would load as 0 whatever the key: it is told
// apart from a number out of range (the window refuses to save it), for every key, the
// invert flags too; a leading number with anything after it is a number.
TEST(SettingsChecks, TextsThatAreNoNumberAreToldApart) {
    Texts texts = sampleTexts();
    texts[std::size_t(index(SettingsKey::MaxFeedSpeed))] = "abc";
    texts[std::size_t(index(SettingsKey::YInvert))] = "x1";
    texts[std::size_t(index(SettingsKey::XStepPin))] = "12abc";  // 12: out of range
    texts[std::size_t(index(SettingsKey::ZPulsesPerMm))] = "400mm";
    const std::vector<SettingsProblem> problems = checkSettingsTexts(texts);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].key, SettingsKey::XStepPin);
    EXPECT_EQ(problems[0].code, SettingsProblemCode::OutOfRange);
    EXPECT_EQ(problems[1].key, SettingsKey::YInvert);
    EXPECT_EQ(problems[1].code, SettingsProblemCode::NotANumber);
    EXPECT_EQ(problems[1].text, "x1");
    EXPECT_EQ(problems[2].key, SettingsKey::MaxFeedSpeed);
    EXPECT_EQ(problems[2].code, SettingsProblemCode::NotANumber);
    EXPECT_EQ(problems[2].text, "abc");
}

TEST(SettingsChecks, ProblemsComeInKeyOrderAndTheTextsGiveTheSettings) {
    Texts texts = sampleTexts();
    texts[std::size_t(index(SettingsKey::MaxFeedSpeed))] = std::string("0");
    texts[std::size_t(index(SettingsKey::XStepPin))] = std::string("12");
    const std::vector<SettingsProblem> problems = checkSettingsTexts(texts);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].key, SettingsKey::XStepPin);
    EXPECT_EQ(problems[0].low, 2);
    EXPECT_EQ(problems[0].high, 9);
    EXPECT_EQ(problems[1].key, SettingsKey::MaxFeedSpeed);
    const PortSettings settings = settingsFromTexts(texts);
    EXPECT_EQ(settings.portAddress, 888);
    EXPECT_EQ(settings.axis[0].stepPin, 12);
    EXPECT_EQ(settings.maxFeedSpeed, 0);
    EXPECT_EQ(settings.maxMillingSpeed, 300);
}

}  // namespace
}  // namespace vorlath
