// Text to number, independent of the process locale; float storage, truncation, rounding.
#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vorlath {

namespace {

constexpr double kTieTolerance = 1e-7;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only digits, or a point and a digit, start a number: "inf", "nan" and "0x..." forms are
// not numbers here. `rest` follows the blanks and the sign.
bool startsNumber(std::string_view rest) {
    return !rest.empty() &&
           (isDigit(rest[0]) || (rest[0] == '.' && rest.size() > 1 && isDigit(rest[1])));
}

// For a numeric text that from_chars found out of range: true when it is too large (an
// overflow), false when too small (an underflow). Judged by the decimal exponent of the
// leading significant digit.
bool isOverflow(std::string_view number) {
    std::size_t i = 0;
    long long integerDigits = 0;
    bool seenSignificant = false;
    for (; i < number.size() && isDigit(number[i]); ++i) {
        if (number[i] != '0') seenSignificant = true;
        if (seenSignificant) ++integerDigits;
    }
    long long leadingFractionZeros = 0;
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && isDigit(number[i]); ++i) {
            if (!seenSignificant && number[i] == '0') ++leadingFractionZeros;
            if (number[i] != '0') seenSignificant = true;
        }
    }
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        for (; i < number.size() && isDigit(number[i]); ++i) {
            if (exponent < 100000000) exponent = exponent * 10 + (number[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    const long long magnitude =
        integerDigits > 0 ? integerDigits - 1 + exponent : -leadingFractionZeros - 1 + exponent;
    return magnitude > 0;
}

}  // namespace

double toNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::string_view rest = text.substr(i);
    if (!startsNumber(rest)) return 0.0;
    double value = 0.0;
    const auto result =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = isOverflow(rest) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

bool beginsWithNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return startsNumber(text.substr(i));
}

NumberParts splitNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    double ignoredValue = 0.0;
    const char* end = std::from_chars(text.data() + i, text.data() + text.size(), ignoredValue,
                                      std::chars_format::general)
                          .ptr;
    std::string_view rest = text.substr(std::size_t(end - text.data()));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return {text.substr(i, std::size_t(end - text.data()) - i), rest};
}

float toStoredFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

int32_t truncateToInt32(double value) {
    // Beyond +-2^63 the 64-bit truncation itself is undefined; such values read as 0.
    if (!(std::fabs(value) < 9223372036854775808.0)) return 0;
    const auto wide = static_cast<int64_t>(value);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

double roundHalfEven(double value, int digits) {
    if (!std::isfinite(value)) return value;
    const double p = std::pow(10.0, digits);
    const double s = value * p;
    if (!std::isfinite(s)) return value;
    const double n = std::floor(s);
    if (std::fabs(s - n - 0.5) > kTieTolerance) return std::round(s) / p;
    // A tie: an even lower neighbour wins outright; with an odd one the nearest wins and an
    // exact half goes up. Negative ties follow the same rule, so -2.5 gives -2.
    const bool lowerIsEven = std::fmod(std::fabs(n), 2.0) < 0.5;
    if (lowerIsEven) return n / p;
    return std::floor(s + 0.5) / p;
}

}  // namespace vorlath
