// Strings and numbers as JSON, for the reports the command-line tools print.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vorlath {

// What happens to bytes of 0x7F and above: passed through as they are (texts that are
// already UTF-8 or that a reader takes as raw bytes), or escaped as \u00XX so the output is
// plain ASCII whatever the input held.
enum class JsonHighBytes { AsIs, Escaped };

// Appends `text` in quotes; '"' and '\\' get a backslash, control bytes become \u00XX.
inline void appendJsonString(std::string& out, std::string_view text,
                             JsonHighBytes high = JsonHighBytes::AsIs) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || (high == JsonHighBytes::Escaped && byte >= 0x7F)) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Numbers. Every form writes '.' whatever the locale, null for NaN and infinities, and 0 for
// -0, so a report is always valid JSON and reads the same on every machine.

// The shortest form that reads back as the same value: 0.1, 1e+20. A float gets a float's
// shortest form (0.1f is "0.1", not the double's 0.10000000149011612).
void appendJsonNumber(std::string& out, double value);
void appendJsonNumber(std::string& out, float value);

// Rounded half away from zero to `decimals` places (0 to 9) and written plainly, with no
// exponent and no trailing zeros: "12.5", "-0.0001", "100000", "0". null as well when the
// rounded value does not fit in 64 bits.
void appendJsonNumber(std::string& out, double value, int decimals);

}  // namespace vorlath
