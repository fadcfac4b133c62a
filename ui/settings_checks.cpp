// Range checks and save-failure texts of the settings window.
#include "ui/settings_checks.h"

#include <cerrno>
#include <cstring>

#include "core/numbers.h"

namespace vorlath {

namespace {

struct Range {
    SettingsKey key;
    const char* name;
    int32_t low;
    int32_t high;
};

constexpr int32_t kMaxIoAddress = 0xFFFF;  // the I/O space of a PC
constexpr int32_t kMaxPerMm = 100000;

constexpr Range kRanges[] = {
    {SettingsKey::PortAddress, "并口地址", 0, kMaxIoAddress},
    {SettingsKey::XStepPin, "X步进", 2, 9},
    {SettingsKey::XDirPin, "X方向", 2, 9},
    {SettingsKey::XPulsesPerMm, "X脉冲数", 1, kMaxPerMm},
    {SettingsKey::YStepPin, "Y步进", 2, 9},
    {SettingsKey::YDirPin, "Y方向", 2, 9},
    {SettingsKey::YPulsesPerMm, "Y脉冲数", 1, kMaxPerMm},
    {SettingsKey::ZStepPin, "Z步进", 2, 9},
    {SettingsKey::ZDirPin, "Z方向", 2, 9},
    {SettingsKey::ZPulsesPerMm, "Z脉冲数", 1, kMaxPerMm},
    {SettingsKey::MaxFeedSpeed, "最大进给速度", 1, kMaxPerMm},
    {SettingsKey::MaxMillingSpeed, "最大铣削速度", 1, kMaxPerMm},
};

bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

PortSettings settingsFromTexts(const std::array<std::string, kSettingsKeyCount>& texts) {
    PortSettings settings;
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        portSettingsField(settings, i) = truncateToInt32(toNumber(texts[std::size_t(i)]));
    }
    return settings;
}

std::vector<SettingsProblem> checkSettingsTexts(
    const std::array<std::string, kSettingsKeyCount>& texts) {
    const PortSettings settings = settingsFromTexts(texts);
    std::vector<SettingsProblem> problems;
    for (const Range& r : kRanges) {
        const int key = index(r.key);
        if (blank(texts[std::size_t(key)])) continue;
        const int32_t value = portSettingsField(settings, key);
        if (value >= r.low && value <= r.high) continue;
        QString reason =
            r.key == SettingsKey::PortAddress
                ? QStringLiteral("并口地址 %1 不是任何端口的地址（0 或 1–65535）").arg(value)
                : QStringLiteral("%1 %2 超出 %3–%4")
                      .arg(QString::fromUtf8(r.name))
                      .arg(value)
                      .arg(r.low)
                      .arg(r.high);
        problems.push_back({key, std::move(reason)});
    }
    return problems;
}

QString saveFailureText(int error) {
    QString why;
    switch (error) {
        case EACCES:
        case EPERM:
            why = QStringLiteral("文件或文件夹只读（没有写入权限）");
            break;
        case ENOSPC:
        case EDQUOT:
            why = QStringLiteral("磁盘已满");
            break;
        case EROFS:
            why = QStringLiteral("文件系统只读");
            break;
        default:
            why = QString::fromLocal8Bit(std::strerror(error));
            break;
    }
    return QStringLiteral("设置未保存：%1").arg(why);
}

}  // namespace vorlath
