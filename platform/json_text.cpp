// The JSON number writer shared by every report: one policy for non-finite values and -0.
#include "platform/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vorlath {

namespace {

template <typename T>
void appendShortest(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0) value = 0;  // no "-0"
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

void appendJsonNumber(std::string& out, double value) { appendShortest(out, value); }

void appendJsonNumber(std::string& out, float value) { appendShortest(out, value); }

void appendJsonNumber(std::string& out, double value, int decimals) {
    uint64_t unit = 1;
    for (int d = 0; d < decimals; ++d) unit *= 10;
    const double scaled = std::round(value * static_cast<double>(unit));
    // 2^63: the first value an int64_t cannot hold.
    if (!std::isfinite(scaled) || !(std::fabs(scaled) < 9223372036854775808.0)) {
        out += "null";
        return;
    }
    const auto units = static_cast<int64_t>(scaled);
    const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : units;
    if (units < 0) out += '-';
    out += std::to_string(magnitude / unit);
    const uint64_t fraction = magnitude % unit;
    if (fraction == 0) return;
    std::string digits = std::to_string(fraction + unit).substr(1);  // `decimals` digits
    while (digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
}

}  // namespace vorlath
