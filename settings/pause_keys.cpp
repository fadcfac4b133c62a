// The pause settings' keys: two switches and a height.
#include "settings/pause_keys.h"

#include <cmath>

#include "core/millimetre_text.h"
#include "core/numbers.h"

namespace vorlath {

namespace {

bool switchOn(std::string_view text) { return beginsWithNumber(text) && toNumber(text) == 1.0; }

constexpr ExtraKey kKeys[] = {
    {"\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3",  // 程序暂停
     [](PortSettings& s, std::string_view text) { s.pauses.programPauses = switchOn(text); },
     [](const PortSettings& s) { return std::string(s.pauses.programPauses ? "1" : "0"); },
     [](const PortSettings& s) { return !s.pauses.programPauses; }},
    {"\xD1\xA1\xD4\xF1\xCD\xA3",  // 选择停
     [](PortSettings& s, std::string_view text) { s.pauses.optionalStop = switchOn(text); },
     [](const PortSettings& s) { return std::string(s.pauses.optionalStop ? "1" : "0"); },
     [](const PortSettings& s) { return !s.pauses.optionalStop; }},
    {"\xB0\xB2\xC8\xAB\xB8\xDF\xB6\xC8",  // 安全高度
     [](PortSettings& s, std::string_view text) {
         const double mm = toNumber(text);
         s.pauses.hasClearance = beginsWithNumber(text) && std::isfinite(mm);
         s.pauses.clearanceMm = s.pauses.hasClearance ? static_cast<float>(mm) : 0.0f;
     },
     [](const PortSettings& s) {
         return s.pauses.hasClearance ? formatMillimetres(s.pauses.clearanceMm) : std::string();
     },
     [](const PortSettings& s) { return !s.pauses.hasClearance; }},
};

}  // namespace

std::span<const ExtraKey> pauseKeys() { return kKeys; }

}  // namespace vorlath
