// toNumber over arbitrary bytes: never NaN, sign-symmetric, blank-insensitive, and equal
// to the C library's reading wherever both read an ordinary decimal number; the
// truncation the settings reader applies afterwards is defined for every result. The
// number read then goes through the other helpers of the machine record: roundHalfEven
// stays within half a unit of the last digit kept, and formatMillimetres reads back
// within half of its last decimal.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/millimetre_text.h"
#include "core/numbers.h"
#include "fuzz/fuzz_support.h"

namespace {

using vorlath::toNumber;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when `text` (after blanks and a sign) starts with a decimal number that strtod reads
// the same way: a digit or ".digit", and not the hexadecimal prefix "0x".
bool isPlainDecimalStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::string_view rest = text.substr(i);
    if (rest.empty()) return false;
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return false;
    return isDigit(rest[0]) || (rest[0] == '.' && rest.size() > 1 && isDigit(rest[1]));
}

void checkAgainstStrtod(std::string_view text, double value) {
    if (!isPlainDecimalStart(text) || text.find('\0') != std::string_view::npos) return;
    const std::string copy(text);
    errno = 0;
    const double reference = std::strtod(copy.c_str(), nullptr);
    // Where the C library reports a range error (overflow, or a result below the normal
    // range) the two may legitimately disagree on subnormals; elsewhere they must not.
    if (errno == ERANGE || !std::isnormal(reference)) return;
    FUZZ_CHECK(value == reference);
}

void checkRounding(double value) {
    for (int digits : {0, 1, 5}) {
        const double rounded = vorlath::roundHalfEven(value, digits);
        if (!std::isfinite(value)) {
            FUZZ_CHECK(std::isnan(value) ? std::isnan(rounded) : rounded == value);
            continue;
        }
        // Within 1e-7 (scaled) of a half is a tie, which may go to the farther neighbour.
        const double unit = std::pow(10.0, -digits);
        FUZZ_CHECK(std::fabs(rounded - value) <=
                   unit * (0.5 + 1e-7) + 1e-12 * std::fabs(value) + 1e-300);
    }
}

void checkReadoutText(double value) {
    char buffer[vorlath::kMillimetreTextCapacity];
    const std::string_view text = vorlath::formatMillimetres(value, buffer);
    FUZZ_CHECK(!text.empty() && text.size() <= sizeof buffer);
    if (!std::isfinite(value)) return;
    const std::size_t point = text.find('.');
    FUZZ_CHECK(point != std::string_view::npos && text.size() - point - 1 == 4);
    FUZZ_CHECK(std::fabs(toNumber(text) - value) <= 0.00005 + 1e-15 * std::fabs(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = toNumber(text);
    FUZZ_CHECK(!std::isnan(value));

    // The settings reader's conversion must be defined for anything toNumber gives.
    (void)vorlath::truncateToInt32(value);

    // Blanks in front change nothing.
    FUZZ_CHECK(toNumber(std::string("  \t") + std::string(text)) == value);

    // A minus sign in front of an unsigned number negates it exactly.
    if (!text.empty() && isDigit(text[0])) {
        const double negated = toNumber(std::string("-") + std::string(text));
        FUZZ_CHECK(negated == -value);
    }

    checkAgainstStrtod(text, value);
    checkRounding(value);
    checkReadoutText(value);
    return 0;
}
