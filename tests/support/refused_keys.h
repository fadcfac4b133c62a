// Values of the keys after the fifteen that a load must refuse, each with the key the
// refusal names: unreadable, out of range, or in conflict with another key or with the
// fifteen (the sample machine steps X, Y, Z on pins 2..7).
#pragma once

#include <string_view>

namespace vorlath::test {

struct RefusedKey {
    std::string_view lines;  // appended to the sample machine's section, CR LF each
    std::string_view key;    // the key the refusal names, UTF-8
};

// GBK names: X加速度, Z起始速度, 程序暂停, 安全高度, 驱动细分.
inline constexpr RefusedKey kRefusedKeys[] = {
    {"MaxTravelX=abc\r\n", "MaxTravelX"},
    {"MaxTravelZ=0\r\n", "MaxTravelZ"},
    {"ProbeRetract=abc\r\n", "ProbeRetract"},
    {"ProbeRetract=1e30\r\n", "ProbeRetract"},
    {"ProbeRetract=150\r\n", "ProbeRetract"},  // Z's travel is 100 mm
    {"HomeBackOff=1e30\r\n", "HomeBackOff"},
    {"HomeBackOff=200\r\nMaxTravelY=150\r\n", "HomeBackOff"},
    {"HomeSearchSpeed=0\r\n", "HomeSearchSpeed"},
    {"HomeOrder=XX\r\n", "HomeOrder"},
    {"HomeDirectionZ=2\r\n", "HomeDirectionZ"},
    {"HomeOffsetY=12mm\r\n", "HomeOffsetY"},
    {"PlateThickness=nan\r\n", "PlateThickness"},
    {"ProbeSecondSpeed=-1\r\n", "ProbeSecondSpeed"},
    {"OutputPin=2\r\n", "OutputPin"},  // X's step pin
    {"OutputPin=7\r\n", "OutputPin"},  // Z's direction pin
    {"OutputPin=1\r\n", "OutputPin"},
    {"OutputPin=12\r\n", "OutputPin"},
    {"Input11=spindle\r\n", "Input11"},
    {"Input11=home-x\r\nInput13=home-x\r\n", "Input13"},
    {"Input10Invert=yes\r\n", "Input10Invert"},
    {"X\xBC\xD3\xCB\xD9\xB6\xC8=fast\r\n", "X\xE5\x8A\xA0\xE9\x80\x9F\xE5\xBA\xA6"},
    {"Z\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8=-5\r\n",
     "Z\xE8\xB5\xB7\xE5\xA7\x8B\xE9\x80\x9F\xE5\xBA\xA6"},
    {"\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3=2\r\n", "\xE7\xA8\x8B\xE5\xBA\x8F\xE6\x9A\x82\xE5\x81\x9C"},
    {"\xB0\xB2\xC8\xAB\xB8\xDF\xB6\xC8=high\r\n",
     "\xE5\xAE\x89\xE5\x85\xA8\xE9\xAB\x98\xE5\xBA\xA6"},
    {"\xC7\xFD\xB6\xAF\xCF\xB8\xB7\xD6=1000\r\n",
     "\xE9\xA9\xB1\xE5\x8A\xA8\xE7\xBB\x86\xE5\x88\x86"},
};

}  // namespace vorlath::test
