// Value checks of the keys after the fifteen.
#include "settings/key_values.h"

#include <cmath>

#include "core/millimetre_text.h"
#include "core/numbers.h"

namespace vorlath {

namespace {

// Puts the two bounds of a refusal together, such as "is outside 1..1000000".
std::string rangeText(std::string_view prefix, const std::string& low, const std::string& high) {
    return std::string(prefix) + low + ".." + high;
}

// "10000", "0.5": the millimetre text without the zeros after the last digit that counts.
std::string shortMillimetres(double mm) {
    std::string text = formatMillimetres(mm);
    // Only a text with a point may lose zeros: without this guard a whole number such as 10000
    // would be cut down to 1.
    if (text.find('.') == std::string::npos) return text;
    // A text such as 0.5000 drops its trailing zeros to 0.5, and 10000.0000 becomes "10000.",
    // whose point is then removed.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

bool isNumberText(std::string_view text) {
    // The text must begin with a number and leave nothing unread, so "12mm" fails here because
    // "mm" is left over.
    return beginsWithNumber(text) && splitNumber(text).ignored.empty();
}

std::string wholeNumberRefusal(std::string_view text, int64_t low, int64_t high) {
    const double value = toNumber(text);
    // Fractions are refused here: for "2.5", trunc gives 2, which differs from 2.5.
    if (!isNumberText(text) || value != std::trunc(value)) return "is no whole number";
    // The bounds are compared as doubles, so a value beyond int32 such as 3000000000 is reported
    // as out of range rather than wrapping.
    if (value < static_cast<double>(low) || value > static_cast<double>(high)) {
        return rangeText("is outside ", std::to_string(low), std::to_string(high));
    }
    return {};
}

std::string millimetreRefusal(std::string_view text, double low, double high, bool aboveLow) {
    const double value = toNumber(text);
    if (!isNumberText(text) || !std::isfinite(value)) return "is no number";
    // With aboveLow set and low 0, the text "0" is refused although it equals the bound.
    if (value < low || value > high || (aboveLow && value == low)) {
        return rangeText("is outside ", shortMillimetres(low),
                         shortMillimetres(high) + (aboveLow ? " mm (0 excluded)" : " mm"));
    }
    return {};
}

std::string choiceRefusal(std::string_view text, std::initializer_list<std::string_view> allowed) {
    std::string list;
    for (const std::string_view choice : allowed) {
        if (text == choice) return {};
        // The list of choices is built only while no choice has matched. For allowed {a, b} and
        // text c, the result is "is none of a, b".
        list += list.empty() ? "" : ", ";
        list += choice;
    }
    return "is none of " + list;
}

}  // namespace vorlath
