// Range checks and save-failure texts of the settings window.
#include "ui/settings_checks.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

#include "core/numbers.h"

namespace vorlath {

namespace {

// One row of the table checkSettingsTexts walks: the key, its name, which is only marked by
// QT_TRANSLATE_NOOP and translated when a problem is reported, and the inclusive bounds its value
// must lie in.
struct Range {
    SettingsKey key;
    const char* name;
    int32_t low;
    int32_t high;
};

constexpr int32_t kMaxIoAddress = 0xFFFF;  // the I/O space of a PC
constexpr int32_t kMaxPerMm = 100000;

// Twelve rows for fifteen keys, so three keys are never checked; the port address alone may be 0,
// so a negative address still fails.
constexpr Range kRanges[] = {
    {SettingsKey::PortAddress, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "并口地址"), 0,
     kMaxIoAddress},
    {SettingsKey::XStepPin, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "X步进"), 2, 9},
    {SettingsKey::XDirPin, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "X方向"), 2, 9},
    {SettingsKey::XPulsesPerMm, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "X脉冲数"), 1,
     kMaxPerMm},
    {SettingsKey::YStepPin, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Y步进"), 2, 9},
    {SettingsKey::YDirPin, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Y方向"), 2, 9},
    {SettingsKey::YPulsesPerMm, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Y脉冲数"), 1,
     kMaxPerMm},
    {SettingsKey::ZStepPin, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Z步进"), 2, 9},
    {SettingsKey::ZDirPin, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Z方向"), 2, 9},
    {SettingsKey::ZPulsesPerMm, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Z脉冲数"), 1,
     kMaxPerMm},
    {SettingsKey::MaxFeedSpeed, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "最大进给速度"), 1,
     kMaxPerMm},
    {SettingsKey::MaxMillingSpeed, QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "最大铣削速度"), 1,
     kMaxPerMm},
};

// Only spaces and tabs count as blank, so an empty text is blank too, while a text holding letters
// is not.
bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

// Each text goes through toNumber and truncateToInt32 into the field of the same index, so a text
// that reads as too large still yields an int32.
PortSettings settingsFromTexts(const std::array<std::string, kSettingsKeyCount>& texts) {
    PortSettings settings;
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        portSettingsField(settings, i) = truncateToInt32(toNumber(texts[std::size_t(i)]));
    }
    return settings;
}

std::vector<SettingsProblem> checkSettingsTexts(
    const std::array<std::string, kSettingsKeyCount>& texts) {
    // The texts are parsed once up front, so each range test sees the int32 a save and reload
    // would give, not the raw text.
    const PortSettings settings = settingsFromTexts(texts);
    std::vector<SettingsProblem> problems;
    for (const Range& r : kRanges) {
        const int key = index(r.key);
        if (blank(texts[std::size_t(key)])) continue;
        const int32_t value = portSettingsField(settings, key);
        // The bounds are inclusive: X步进 "9" passes, while "10" gives 10 > 9 and the problem "X步进
        // 10 超出 2–9".
        if (value >= r.low && value <= r.high) continue;
        // The port address has its own wording, since its valid values read as 0 or 1–65535 rather
        // than one plain span.
        QString reason =
            r.key == SettingsKey::PortAddress
                ? QCoreApplication::translate("vorlath::SettingsChecks",
                                              "并口地址 %1 不是任何端口的地址（0 或 1–65535）")
                      .arg(value)
                : QCoreApplication::translate("vorlath::SettingsChecks", "%1 %2 超出 %3–%4")
                      .arg(QCoreApplication::translate("vorlath::SettingsChecks", r.name))
                      .arg(value)
                      .arg(r.low)
                      .arg(r.high);
        // At most one problem per key, in table order.
        problems.push_back({key, std::move(reason)});
    }
    return problems;
}

// Permission, full-disk and read-only-filesystem codes get fixed texts; any other errno falls back
// to the C library's message, decoded from the local 8-bit encoding.
QString saveFailureText(int error) {
    QString why;
    switch (error) {
        case EACCES:
        case EPERM:
            why = QCoreApplication::translate("vorlath::SettingsChecks",
                                              "文件或文件夹只读（没有写入权限）");
            break;
        case ENOSPC:
        case EDQUOT:
            why = QCoreApplication::translate("vorlath::SettingsChecks", "磁盘已满");
            break;
        case EROFS:
            why = QCoreApplication::translate("vorlath::SettingsChecks", "文件系统只读");
            break;
        default:
            why = QString::fromLocal8Bit(std::strerror(error));
            break;
    }
    return QCoreApplication::translate("vorlath::SettingsChecks", "设置未保存：%1").arg(why);
}

}  // namespace vorlath
