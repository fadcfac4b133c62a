// The tool-change keys: two switches and five optional millimetre values.
#include "settings/tool_change_keys.h"

#include <cmath>

#include "core/millimetre_text.h"
#include "core/numbers.h"
#include "settings/key_values.h"

namespace vorlath {

namespace {

// On only for text that begins with a number reading exactly 1. Anything else, such as "2" or "0",
// reads as off.
bool toolSwitchOn(std::string_view text) { return beginsWithNumber(text) && toNumber(text) == 1.0; }

// Any number that reads as 0 or 1, as toolSwitchOn reads it.
std::string toolSwitchRefusal(std::string_view text) {
    // This is stricter than toolSwitchOn: the whole text must be a number, not just its start. An
    // empty result means the text is accepted.
    const double value = toNumber(text);
    return isNumberText(text) && (value == 0.0 || value == 1.0) ? std::string()
                                                                : "is neither 0 nor 1";
}

// Tool-change millimetre values are refused outside plus or minus kMaxMachineMm.
std::string toolMillimetreRefusal(std::string_view text) {
    return millimetreRefusal(text, -kMaxMachineMm, kMaxMachineMm);
}

// An optional millimetre value: set when the text begins with a finite number.
void readOptionalMm(std::string_view text, bool& has, float& mm) {
    // A non-finite number such as an infinity reads as unset. mm is forced to 0 when unset, so an
    // old value never lingers behind has == false.
    const double value = toNumber(text);
    has = beginsWithNumber(text) && std::isfinite(value);
    mm = has ? static_cast<float>(value) : 0.0f;
}

// An unset value writes empty text, which the header documents as reading back as unset.
std::string writeOptionalMm(bool has, float mm) {
    return has ? formatMillimetres(mm) : std::string();
}

// A indexes hasPosition and positionMm, 0 for X and 1 for Y. The lambdas read the text into the
// settings, write it back, and report true when no value is set. Each text is checked against the
// machine's millimetre range.
template <int A>
constexpr ExtraKey positionKey(std::string_view name) {
    return {name,
            [](PortSettings& s, std::string_view text) {
                readOptionalMm(text, s.toolChange.hasPosition[A], s.toolChange.positionMm[A]);
            },
            [](const PortSettings& s) {
                return writeOptionalMm(s.toolChange.hasPosition[A], s.toolChange.positionMm[A]);
            },
            [](const PortSettings& s) { return !s.toolChange.hasPosition[A]; },
            toolMillimetreRefusal};
}

// This is the same pattern as positionKey, but over hasProbePlace and probePlaceMm.
template <int A>
constexpr ExtraKey probePlaceKey(std::string_view name) {
    return {name,
            [](PortSettings& s, std::string_view text) {
                readOptionalMm(text, s.toolChange.hasProbePlace[A], s.toolChange.probePlaceMm[A]);
            },
            [](const PortSettings& s) {
                return writeOptionalMm(s.toolChange.hasProbePlace[A], s.toolChange.probePlaceMm[A]);
            },
            [](const PortSettings& s) { return !s.toolChange.hasProbePlace[A]; },
            toolMillimetreRefusal};
}

// GBK: 换刀, 位置, 安全高度, 后对刀, 对刀.
#define VORLATH_TOOL_CHANGE_GBK "\xBB\xBB\xB5\xB6"
#define VORLATH_PLACE_GBK "\xCE\xBB\xD6\xC3"
#define VORLATH_TOUCH_OFF_GBK "\xB6\xD4\xB5\xB6"

// The table order is the order of the keys listed in the header. Both switch entries always write
// "1" or "0", so a switch key is never written empty, unlike the five millimetre keys. Key names
// are built at compile time by joining the prefix macros with literal suffixes.
constexpr ExtraKey kToolChangeKeys[] = {
    {VORLATH_TOOL_CHANGE_GBK,  // 换刀
     [](PortSettings& s, std::string_view text) { s.toolChange.enabled = toolSwitchOn(text); },
     [](const PortSettings& s) { return std::string(s.toolChange.enabled ? "1" : "0"); },
     [](const PortSettings& s) { return !s.toolChange.enabled; }, toolSwitchRefusal},
    positionKey<0>(VORLATH_TOOL_CHANGE_GBK VORLATH_PLACE_GBK "X"),  // 换刀位置X
    positionKey<1>(VORLATH_TOOL_CHANGE_GBK VORLATH_PLACE_GBK "Y"),  // 换刀位置Y
    {VORLATH_TOOL_CHANGE_GBK "\xB0\xB2\xC8\xAB\xB8\xDF\xB6\xC8",    // 换刀安全高度
     [](PortSettings& s, std::string_view text) {
         // The clearance is optional like the positions: empty or non-numeric text leaves it
         // unset.
         readOptionalMm(text, s.toolChange.hasClearance, s.toolChange.clearanceMm);
     },
     [](const PortSettings& s) {
         return writeOptionalMm(s.toolChange.hasClearance, s.toolChange.clearanceMm);
     },
     [](const PortSettings& s) { return !s.toolChange.hasClearance; }, toolMillimetreRefusal},
    {VORLATH_TOOL_CHANGE_GBK "\xBA\xF3" VORLATH_TOUCH_OFF_GBK,  // 换刀后对刀
     [](PortSettings& s, std::string_view text) { s.toolChange.reprobe = toolSwitchOn(text); },
     [](const PortSettings& s) { return std::string(s.toolChange.reprobe ? "1" : "0"); },
     [](const PortSettings& s) { return !s.toolChange.reprobe; }, toolSwitchRefusal},
    probePlaceKey<0>(VORLATH_TOUCH_OFF_GBK VORLATH_PLACE_GBK "X"),  // 对刀位置X
    probePlaceKey<1>(VORLATH_TOUCH_OFF_GBK VORLATH_PLACE_GBK "Y"),  // 对刀位置Y
};

#undef VORLATH_TOOL_CHANGE_GBK
#undef VORLATH_PLACE_GBK
#undef VORLATH_TOUCH_OFF_GBK

}  // namespace

// This is a view of the static table, so it stays valid for the whole run of the program.
std::span<const ExtraKey> toolChangeKeys() { return kToolChangeKeys; }

}  // namespace vorlath
