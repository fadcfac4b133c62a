// The checks of a key's value text, shared by the tables of the keys after the fifteen: each
// gives why the text cannot be used, or an empty text when it can.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vorlath {

// The whole text is one number (no words or units after it, as "12mm").
bool isNumberText(std::string_view text);

// A whole number in `low`..`high`.
std::string wholeNumberRefusal(std::string_view text, int64_t low, int64_t high);

// A number of millimetres in `low`..`high`; `aboveLow` excludes `low` itself.
std::string millimetreRefusal(std::string_view text, double low, double high,
                              bool aboveLow = false);

// One of `allowed`, byte for byte.
std::string choiceRefusal(std::string_view text, std::initializer_list<std::string_view> allowed);

// The longest distance a millimetre key of the machine's switches may give (travel,
// back-off, retract, home offset): 10 m, beyond any axis this controller drives.
inline constexpr double kMaxMachineMm = 10000.0;

}  // namespace vorlath
