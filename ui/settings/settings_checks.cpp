// The settings window's texts for the settings checks and for a failed save.
#include "ui/settings/settings_checks.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"

namespace vorlath {

namespace {

// The settings window's label of each checked key.
const char* keyName(SettingsKey key) {
    // Each label is marked with QT_TRANSLATE_NOOP so the translation tools find it under the
    // "vorlath::SettingsChecks" context. Callers then translate it with that same context.
    switch (key) {
        case SettingsKey::PortAddress:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "并口地址");
        case SettingsKey::XStepPin:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "X步进");
        case SettingsKey::XDirPin:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "X方向");
        case SettingsKey::XPulsesPerMm:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "X脉冲数");
        case SettingsKey::YStepPin:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Y步进");
        case SettingsKey::YDirPin:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Y方向");
        case SettingsKey::YPulsesPerMm:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Y脉冲数");
        case SettingsKey::ZStepPin:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Z步进");
        case SettingsKey::ZDirPin:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Z方向");
        case SettingsKey::ZPulsesPerMm:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Z脉冲数");
        case SettingsKey::MaxFeedSpeed:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "最大进给速度");
        case SettingsKey::MaxMillingSpeed:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "最大铣削速度");
        case SettingsKey::XInvert:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "X反相");
        case SettingsKey::YInvert:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Y反相");
        case SettingsKey::ZInvert:
            return QT_TRANSLATE_NOOP("vorlath::SettingsChecks", "Z反相");
    }
    // Reached only for a value that is none of the listed keys, such as an out-of-range index cast
    // by settingsKeyName; it yields an empty label.
    return "";
}

// Not-a-port-address shows only the value. Not-a-number quotes the typed text after the key's
// label. Out-of-range falls through to the shared range text after the switch.
QString reasonText(const SettingsProblem& p) {
    switch (p.code) {
        case SettingsProblemCode::NotAPortAddress:
            return QCoreApplication::translate("vorlath::SettingsChecks",
                                               "并口地址 %1 不是任何端口的地址（0 或 1–65535）")
                .arg(p.value);
        case SettingsProblemCode::NotANumber:
            return QCoreApplication::translate("vorlath::SettingsChecks", "%1 “%2” 不是数字")
                .arg(settingsKeyName(index(p.key)), QString::fromStdString(p.text));
        case SettingsProblemCode::OutOfRange:
            break;
    }
    // Each chained .arg fills the lowest remaining marker, so label, value, low and high land in
    // %1–%4: "X步进 12 超出 2–9".
    return QCoreApplication::translate("vorlath::SettingsChecks", "%1 %2 超出 %3–%4")
        .arg(QCoreApplication::translate("vorlath::SettingsChecks", keyName(p.key)))
        .arg(p.value)
        .arg(p.low)
        .arg(p.high);
}

}  // namespace

// The index is cast to SettingsKey without a range check; see keyName's fallback.
QString settingsKeyName(int keyIndex) {
    return QCoreApplication::translate("vorlath::SettingsChecks",
                                       keyName(static_cast<SettingsKey>(keyIndex)));
}

// Problems keep the order checkSettingsTexts gives them. Only a not-a-number problem refuses the
// save; the others are reported while the typed text is still saved.
std::vector<SettingsProblemText> settingsProblemTexts(
    const std::array<std::string, kSettingsKeyCount>& texts) {
    std::vector<SettingsProblemText> worded;
    for (const SettingsProblem& p : checkSettingsTexts(texts)) {
        worded.push_back({index(p.key), reasonText(p), p.code == SettingsProblemCode::NotANumber});
    }
    return worded;
}

// Both permission errors share one text, as do a full disk and an exceeded quota. kNotARegularFile
// comes from the atomic file code. Any other error uses the C library's message, and every reason
// is wrapped by notSavedText.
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
        case kNotARegularFile:
            why = QCoreApplication::translate("vorlath::SettingsChecks", "CNC.ini 不是普通文件");
            break;
        default:
            // strerror's text is in the local 8-bit encoding, so it is decoded from that encoding.
            why = QString::fromLocal8Bit(std::strerror(error));
            break;
    }
    return notSavedText(why);
}

// The one prefix shared by failed writes (saveFailureText) and saves refused over a problem.
QString notSavedText(const QString& reason) {
    return QCoreApplication::translate("vorlath::SettingsChecks", "设置未保存：%1").arg(reason);
}

}  // namespace vorlath
