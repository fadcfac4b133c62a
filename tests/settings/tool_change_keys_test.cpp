// The tool-change keys: off when absent, each read and written back, values out of range
// refused by name.
#include "settings/tool_change_keys.h"

#include <gtest/gtest.h>

#include "platform/gbk_names.h"
#include "platform/ini_document.h"

namespace vorlath {
namespace {

// The keys' names as UTF-8, converted to the file's GBK here.
std::string gbk(const std::string& utf8) { return utf8ToGbk(utf8).value(); }

// Puts the UTF-8 body under the port-settings section header with CRLF after it, so each test
// builds a document laid out like CNC.ini; only the body goes through gbk, the header is used as
// kPortSettingsSection gives it.
IniDocument toolChangeDocument(const std::string& utf8Body) {
    return IniDocument(std::string("[") + std::string(kPortSettingsSection) + "]\r\n" +
                       gbk(utf8Body));
}

TEST(ToolChangeKeys, AbsentKeysLeaveToolChangeOffAndNothingToWrite) {
    PortSettings s;
    // X=1 is a line in the section that is none of the tool-change keys, so the read finds none of
    // them and every field keeps its default.
    readExtraKeys(toolChangeDocument("X=1\r\n"), kPortSettingsSection, toolChangeKeys(), s);
    EXPECT_EQ(s.toolChange, ToolChangeSettings{});
    EXPECT_FALSE(s.toolChange.enabled);
    // With every field at its default, an empty document gets no item at all: absent keys are not
    // written out as zeros.
    EXPECT_TRUE(extraItemsToWrite(toolChangeDocument(""), kPortSettingsSection, toolChangeKeys(), s)
                    .empty());
}

TEST(ToolChangeKeys, EveryKeyReadsAndWritesBack) {
    PortSettings s;
    const IniDocument document = toolChangeDocument(
        "换刀=1\r\n换刀位置X=-5\r\n换刀位置Y=120.5\r\n换刀安全高度=30\r\n"
        "换刀后对刀=1\r\n对刀位置X=10\r\n对刀位置Y=2.25\r\n");
    readExtraKeys(document, kPortSettingsSection, toolChangeKeys(), s);
    const ToolChangeSettings& t = s.toolChange;
    EXPECT_TRUE(t.enabled);
    EXPECT_TRUE(t.hasPosition[0] && t.hasPosition[1]);
    EXPECT_EQ(t.positionMm[0], -5.0f);
    EXPECT_EQ(t.positionMm[1], 120.5f);
    EXPECT_TRUE(t.hasClearance);
    EXPECT_EQ(t.clearanceMm, 30.0f);
    EXPECT_TRUE(t.reprobe);
    EXPECT_TRUE(t.hasProbePlace[0] && t.hasProbePlace[1]);
    EXPECT_EQ(t.probePlaceMm[1], 2.25f);
    EXPECT_FALSE(refusedExtraKey(document, kPortSettingsSection, toolChangeKeys(), s));

    // Written against an empty document, all seven keys come out because each one is set, in the
    // same order as the document above lists them.
    const auto items =
        extraItemsToWrite(toolChangeDocument(""), kPortSettingsSection, toolChangeKeys(), s);
    ASSERT_EQ(items.size(), 7u);
    // Numbers go out with four decimals (-5 becomes -5.0000, 2.25 becomes 2.2500) and the two
    // switches as 1; the sixth value also checks probePlaceMm[0], which the reads above leave
    // unchecked.
    const char* const expected[] = {"1", "-5.0000", "120.5000", "30.0000",
                                    "1", "10.0000", "2.2500"};
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].value, expected[i]) << i;

    // Only the position's X given: Y stays where the tool stopped.
    PortSettings onlyX;
    readExtraKeys(toolChangeDocument("换刀=1\r\n换刀位置X=3\r\n"), kPortSettingsSection,
                  toolChangeKeys(), onlyX);
    EXPECT_TRUE(onlyX.toolChange.hasPosition[0]);
    // Each axis has its own has-flag, so a missing Y is told apart from a Y of 0.
    EXPECT_FALSE(onlyX.toolChange.hasPosition[1]);
}

// A value the machine must not run with is refused by its key, and read as off or unset.
TEST(ToolChangeKeys, UnusableValuesAreRefusedByName) {
    struct Case {
        const char* line;
        const char* key;
        const char* reason;
    };
    // 5mm is refused as no number here, while the fifteen port keys take the leading number of
    // such text; inf is no number either, and 10001 and -20000 both fall outside the -10000..10000
    // range.
    const Case cases[] = {
        {"换刀=2", "换刀", "is neither 0 nor 1"},
        {"换刀=yes", "换刀", "is neither 0 nor 1"},
        {"换刀后对刀=0.5", "换刀后对刀", "is neither 0 nor 1"},
        {"换刀位置X=10001", "换刀位置X", "is outside -10000..10000 mm"},
        {"换刀位置Y=abc", "换刀位置Y", "is no number"},
        {"换刀安全高度=5mm", "换刀安全高度", "is no number"},
        {"对刀位置X=-20000", "对刀位置X", "is outside -10000..10000 mm"},
        {"对刀位置Y=inf", "对刀位置Y", "is no number"},
    };
    for (const Case& c : cases) {
        PortSettings s;
        const IniDocument document = toolChangeDocument(std::string(c.line) + "\r\n");
        readExtraKeys(document, kPortSettingsSection, toolChangeKeys(), s);
        // The refusal is asked for separately from the read, over the same document, and gives
        // back the key as written and the reason text.
        const auto refusal = refusedExtraKey(document, kPortSettingsSection, toolChangeKeys(), s);
        ASSERT_TRUE(refusal) << c.line;
        EXPECT_EQ(refusal->key, c.key);
        EXPECT_EQ(refusal->reason, c.reason) << c.line;
        // Whichever key was refused, both switches stay off, so none of these values turns the
        // tool change or the reprobe on.
        EXPECT_FALSE(s.toolChange.enabled) << c.line;
        EXPECT_FALSE(s.toolChange.reprobe) << c.line;
    }
}

}  // namespace
}  // namespace vorlath
