// The pause settings' keys: two switches and a height.
#include "settings/pause_keys.h"

#include <cmath>

#include "core/millimetre_text.h"
#include "core/numbers.h"
#include "settings/key_values.h"

namespace vorlath {

namespace {

// Only a value of exactly 1 turns the switch on. An empty text, 0, 2 or a text that is no number
// reads as off.
bool switchOn(std::string_view text) { return beginsWithNumber(text) && toNumber(text) == 1.0; }

// Any number that reads as 0 or 1, as switchOn reads it.
std::string switchRefusal(std::string_view text) {
    // Accepts "0", "1" and equal numbers such as "1.0". Refuses "2" and "1x", which switchOn would
    // still read.
    const double value = toNumber(text);
    return isNumberText(text) && (value == 0.0 || value == 1.0) ? std::string()
                                                                : "is neither 0 nor 1";
}

// Each entry holds a name, a reader, a writer, a default test and a refusal. A switch that is off
// counts as default, so an absent key stays absent on save.
constexpr ExtraKey kKeys[] = {
    {"\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3",  // 程序暂停
     [](PortSettings& s, std::string_view text) { s.pauses.programPauses = switchOn(text); },
     [](const PortSettings& s) { return std::string(s.pauses.programPauses ? "1" : "0"); },
     [](const PortSettings& s) { return !s.pauses.programPauses; }, switchRefusal},
    {"\xD1\xA1\xD4\xF1\xCD\xA3",  // 选择停
     [](PortSettings& s, std::string_view text) { s.pauses.optionalStop = switchOn(text); },
     [](const PortSettings& s) { return std::string(s.pauses.optionalStop ? "1" : "0"); },
     [](const PortSettings& s) { return !s.pauses.optionalStop; }, switchRefusal},
    {"\xB0\xB2\xC8\xAB\xB8\xDF\xB6\xC8",  // 安全高度
     [](PortSettings& s, std::string_view text) {
         const double mm = toNumber(text);
         // An empty text or one that is no number leaves the height unset with 0 mm. The writer
         // then gives an empty text.
         s.pauses.hasClearance = beginsWithNumber(text) && std::isfinite(mm);
         s.pauses.clearanceMm = s.pauses.hasClearance ? static_cast<float>(mm) : 0.0f;
     },
     [](const PortSettings& s) {
         return s.pauses.hasClearance ? formatMillimetres(s.pauses.clearanceMm) : std::string();
     },
     [](const PortSettings& s) { return !s.pauses.hasClearance; },
     [](std::string_view text) { return millimetreRefusal(text, -kMaxMachineMm, kMaxMachineMm); }},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const ExtraKey> pauseKeys() { return kKeys; }

}  // namespace vorlath
