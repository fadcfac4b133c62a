// The keys of CNC.ini's port-settings section, by name, in the order of the file. The
// settings file reads and writes them in this order and the settings window keeps one
// field per key in it.
#pragma once

namespace vorlath {

enum class SettingsKey : int {
    PortAddress,      // 并口地址, decimal I/O address
    XStepPin,         // X步进
    XDirPin,          // X方向
    XInvert,          // X反相
    XPulsesPerMm,     // X脉冲数
    YStepPin,         // Y步进
    YDirPin,          // Y方向
    YInvert,          // Y反相
    YPulsesPerMm,     // Y脉冲数
    ZStepPin,         // Z步进
    ZDirPin,          // Z方向
    ZInvert,          // Z反相
    ZPulsesPerMm,     // Z脉冲数
    MaxFeedSpeed,     // 最大进给速度, mm/min
    MaxMillingSpeed,  // 最大铣削速度, mm/min
};

inline constexpr int kSettingsKeyCount = 15;

// The key's 0-based position in the section.
constexpr int index(SettingsKey key) { return static_cast<int>(key); }

}  // namespace vorlath
