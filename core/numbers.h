// Number conversions: text to number, float storage, truncation to 32 bits and rounding.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorlath {

// The numeric value of a text: leading blanks skipped, optional sign, digits with an
// optional fraction and exponent; the longest such prefix counts. A text that does not
// begin with a number gives 0; overflow gives +-infinity. Locale-independent.
double toNumber(std::string_view text);

// True when `text` begins, after blanks, with a number as toNumber reads it (an optional
// sign, then digits or a point followed by a digit).
bool beginsWithNumber(std::string_view text);

// A text that begins with a number, split as toNumber reads it: `number` the digits after
// the blanks and the sign, `ignored` what follows them with the blanks around it trimmed
// (empty when nothing but blanks follows). "1,5" gives "1" and ",5".
struct NumberParts {
    std::string_view number;
    std::string_view ignored;
};
NumberParts splitNumber(std::string_view text);

// A number stored as float (coordinates, scale, jog distance): a value beyond the float
// range becomes an infinity of its sign (moves refuse it) instead of an undefined
// conversion; NaN stays NaN.
float toStoredFloat(double value);

// Truncates toward zero into the signed 32-bit range by keeping the low 32 bits of the
// 64-bit truncation (2^32 -> 0); NaN and values beyond the 64-bit range give 0.
int32_t truncateToInt32(double value);

// Rounds to `digits` decimals; a scaled value within 1e-7 of a half is a tie and goes to
// the even neighbour. Non-finite values come back unchanged.
double roundHalfEven(double value, int digits);

}  // namespace vorlath
