// The pause settings' keys: off when absent, each read and written back.
#include "settings/pause_keys.h"

#include <gtest/gtest.h>

#include "platform/ini_document.h"

namespace vorlath {
namespace {

IniDocument documentWith(const std::string& body) {
    return IniDocument(std::string("[") + std::string(kPortSettingsSection) + "]\r\n" + body);
}

TEST(PauseKeys, AbsentKeysLeaveEverythingOffAndSetKeysRoundTrip) {
    PortSettings s;
    readExtraKeys(documentWith("X=1\r\n"), kPortSettingsSection, pauseKeys(), s);
    EXPECT_EQ(s.pauses, PauseSettings{});
    EXPECT_TRUE(extraItemsToWrite(documentWith(""), kPortSettingsSection, pauseKeys(), s).empty());

    const std::string body =
        "\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3=1\r\n"     // 程序暂停
        "\xD1\xA1\xD4\xF1\xCD\xA3=1\r\n"             // 选择停
        "\xB0\xB2\xC8\xAB\xB8\xDF\xB6\xC8=2.5\r\n";  // 安全高度
    readExtraKeys(documentWith(body), kPortSettingsSection, pauseKeys(), s);
    EXPECT_TRUE(s.pauses.programPauses);
    EXPECT_TRUE(s.pauses.optionalStop);
    EXPECT_TRUE(s.pauses.hasClearance);
    EXPECT_EQ(s.pauses.clearanceMm, 2.5f);
    const auto items = extraItemsToWrite(documentWith(""), kPortSettingsSection, pauseKeys(), s);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].value, "1");
    EXPECT_EQ(items[2].value, "2.5000");

    // Anything but 1 is off; a height that is no number is unset.
    readExtraKeys(documentWith("\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3=yes\r\n"
                               "\xB0\xB2\xC8\xAB\xB8\xDF\xB6\xC8=high\r\n"),
                  kPortSettingsSection, pauseKeys(), s);
    EXPECT_EQ(s.pauses, PauseSettings{});
}

}  // namespace
}  // namespace vorlath
