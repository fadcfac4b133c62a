// The GBK bytes of CNC.ini's port section and its fifteen keys, as the tests and fuzz
// targets write them into files of their own (the settings reader finds them by these bytes),
// and the lines and whole files the tests build from them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/settings_file.h"

namespace vorlath::test {

// 端口设置, without the brackets of its header line.
inline constexpr std::string_view kSectionGbk = "\xB6\xCB\xBF\xDA\xC9\xE8\xD6\xC3";

// The keys in key order: port address; X step pin, dir pin, invert, pulses per mm; Y ...;
// Z ...; maximum feed speed; maximum milling speed.
inline constexpr std::array<std::string_view, kSettingsKeyCount> kKeysGbk = {
    "\xB2\xA2\xBF\xDA\xB5\xD8\xD6\xB7",                  // 并口地址
    "X\xB2\xBD\xBD\xF8",                                 // X步进
    "X\xB7\xBD\xCF\xF2",                                 // X方向
    "X\xB7\xB4\xCF\xE0",                                 // X反相
    "X\xC2\xF6\xB3\xE5\xCA\xFD",                         // X脉冲数
    "Y\xB2\xBD\xBD\xF8",                                 // Y步进
    "Y\xB7\xBD\xCF\xF2",                                 // Y方向
    "Y\xB7\xB4\xCF\xE0",                                 // Y反相
    "Y\xC2\xF6\xB3\xE5\xCA\xFD",                         // Y脉冲数
    "Z\xB2\xBD\xBD\xF8",                                 // Z步进
    "Z\xB7\xBD\xCF\xF2",                                 // Z方向
    "Z\xB7\xB4\xCF\xE0",                                 // Z反相
    "Z\xC2\xF6\xB3\xE5\xCA\xFD",                         // Z脉冲数
    "\xD7\xEE\xB4\xF3\xBD\xF8\xB8\xF8\xCB\xD9\xB6\xC8",  // 最大进给速度
    "\xD7\xEE\xB4\xF3\xCF\xB3\xCF\xF7\xCB\xD9\xB6\xC8",  // 最大铣削速度
};

// The fifteen value texts of the section, in key order.
using SettingsTexts = std::array<std::string, kSettingsKeyCount>;

// "[端口设置]" and `lineBreak`.
inline std::string sectionHeader(std::string_view lineBreak = "\r\n") {
    std::string line = "[";
    line.append(kSectionGbk).append("]").append(lineBreak);
    return line;
}

// "key=value" of key number `key` (0-based, key order) and `lineBreak`.
inline std::string itemLine(int key, std::string_view value, std::string_view lineBreak = "\r\n") {
    std::string line(kKeysGbk[static_cast<std::size_t>(key)]);
    line.append("=").append(value).append(lineBreak);
    return line;
}

// A CNC.ini holding the section and one item per key, `lineBreak` after every line.
inline std::string cncIni(const SettingsTexts& values, std::string_view lineBreak = "\r\n") {
    std::string text = sectionHeader(lineBreak);
    for (int key = 0; key < kSettingsKeyCount; ++key) {
        text += itemLine(key, values[static_cast<std::size_t>(key)], lineBreak);
    }
    return text;
}

}  // namespace vorlath::test
