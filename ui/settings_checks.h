// The plausibility checks of the settings window: values no machine uses are still saved
// as typed, but the window marks them and says why before Save.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "settings/settings_file.h"

namespace vorlath {

struct SettingsProblem {
    int keyIndex;    // index(SettingsKey): 0-based, in CNC.ini's key order
    QString reason;  // "X步进应在 2–9 之间"
};

// Checks each non-empty text, read as the settings file's reader reads it: port address
// 0 (no port) or an I/O address 1–65535, step and direction pins 2–9, pulses per mm and
// both speeds 1–100,000. Invert flags are not checked (every value but 1 means "not
// inverted"). Empty texts are not marked: nothing has been typed.
std::vector<SettingsProblem> checkSettingsTexts(
    const std::array<std::string, kSettingsKeyCount>& texts);

// The settings the texts give when saved and loaded again.
PortSettings settingsFromTexts(const std::array<std::string, kSettingsKeyCount>& texts);

// Why a save failed, for the operator: "设置未保存：文件只读（没有写入权限）".
QString saveFailureText(int error);

}  // namespace vorlath
