// The settings window's words for the settings checks and for a failed save.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "settings/settings_checks.h"

namespace vorlath {

struct SettingsProblemText {
    int keyIndex;              // index(SettingsKey): 0-based, in CNC.ini's key order
    QString reason;            // "X步进 12 超出 2–9"
    bool refusesSave = false;  // a text that is no number: Save refuses it
};

// The problems of checkSettingsTexts, each worded for the operator, in key order.
std::vector<SettingsProblemText> settingsProblemTexts(
    const std::array<std::string, kSettingsKeyCount>& texts);

// The settings window's label of key `keyIndex` (0-based, in CNC.ini's order): "X步进".
QString settingsKeyName(int keyIndex);

// Why a save failed, for the operator: "设置未保存：文件只读（没有写入权限）".
QString saveFailureText(int error);
// A save refused for `reason`: "设置未保存：最大进给速度 “abc” 不是数字".
QString notSavedText(const QString& reason);

}  // namespace vorlath
