// The backlash keys: no play when absent or 0, millimetres with decimals read and written
// back, values no screw has refused by name; and the play in steps the motion takes up.
#include "settings/backlash_keys.h"

#include <gtest/gtest.h>

#include "core/machine/backlash.h"
#include "platform/gbk_names.h"
#include "platform/ini_document.h"

namespace vorlath {
namespace {

IniDocument backlashDocument(const std::string& utf8Body) {
    return IniDocument(std::string("[") + std::string(kPortSettingsSection) + "]\r\n" +
                       utf8ToGbk(utf8Body).value());
}

TEST(BacklashKeys, AbsentOrZeroMeansNoPlayAndNothingToWrite) {
    for (const char* body : {"X=1\r\n", "X反向间隙=0\r\nY反向间隙=\r\nZ反向间隙=0.0\r\n"}) {
        PortSettings s;
        readExtraKeys(backlashDocument(body), kPortSettingsSection, backlashKeys(), s);
        EXPECT_EQ(s.backlash, BacklashSettings{}) << body;
        EXPECT_FALSE(s.backlash.anyOn());
        EXPECT_TRUE(extraItemsToWrite(backlashDocument(""), kPortSettingsSection, backlashKeys(), s)
                        .empty());
    }
}

TEST(BacklashKeys, DecimalsReadAndWriteBackPerAxis) {
    PortSettings s;
    const IniDocument document =
        backlashDocument("X反向间隙=0.05\r\nY反向间隙=0.125\r\nZ反向间隙=1\r\n");
    readExtraKeys(document, kPortSettingsSection, backlashKeys(), s);
    EXPECT_EQ(s.backlash.mm[0], 0.05f);
    EXPECT_EQ(s.backlash.mm[1], 0.125f);
    EXPECT_EQ(s.backlash.mm[2], 1.0f);
    EXPECT_FALSE(refusedExtraKey(document, kPortSettingsSection, backlashKeys(), s));
    const auto items =
        extraItemsToWrite(backlashDocument(""), kPortSettingsSection, backlashKeys(), s);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(gbkToUtf8(items[0].key).value(), "X反向间隙");
    EXPECT_EQ(items[0].value, "0.0500");
    EXPECT_EQ(items[1].value, "0.1250");
    EXPECT_EQ(items[2].value, "1.0000");
}

TEST(BacklashKeys, ValuesNoScrewHasAreRefusedByName) {
    const struct {
        const char* body;
        const char* key;
    } cases[] = {
        {"X反向间隙=-0.01\r\n", "X反向间隙"},
        {"Y反向间隙=10.5\r\n", "Y反向间隙"},
        {"Z反向间隙=0.05mm\r\n", "Z反向间隙"},
        {"X反向间隙=nan\r\n", "X反向间隙"},
    };
    for (const auto& c : cases) {
        PortSettings s;
        const IniDocument document = backlashDocument(c.body);
        readExtraKeys(document, kPortSettingsSection, backlashKeys(), s);
        const auto refused = refusedExtraKey(document, kPortSettingsSection, backlashKeys(), s);
        ASSERT_TRUE(refused) << c.body;
        EXPECT_EQ(refused->key, c.key);
    }
}

// The play in steps: rounded at the axis's step size as coordinates are; nothing on an
// unusable axis.
TEST(BacklashKeys, PlayInStepsAtTheAxissStepSize) {
    MachineState s;
    s.stepSizeMm[0] = 0.0025f;
    s.stepSizeMm[1] = 0.01f;
    s.stepSizeMm[2] = 0.0f;
    s.settings.backlash = BacklashSettings{{0.05f, 0.034f, 0.1f}};
    EXPECT_EQ(backlashSteps(s, 0), 20);
    EXPECT_EQ(backlashSteps(s, 1), 3);
    EXPECT_EQ(backlashSteps(s, 2), 0);
    // Before any step: the whole play either way; then none the same way, all the other.
    EXPECT_EQ(takeUpNeeded(s, 0, +1), 20);
    EXPECT_EQ(takeUpNeeded(s, 0, -1), 20);
    s.backlash.realStep(0, +1);
    EXPECT_EQ(takeUpNeeded(s, 0, +1), 0);
    EXPECT_EQ(takeUpNeeded(s, 0, -1), 20);
    // A take-up cut short (an immediate stop) leaves only the rest to take up, and going
    // back undoes what it made.
    for (int i = 0; i < 7; ++i) s.backlash.takeUp(0, -1);
    EXPECT_EQ(takeUpNeeded(s, 0, -1), 13);
    EXPECT_EQ(takeUpNeeded(s, 0, +1), 7);
}

}  // namespace
}  // namespace vorlath
