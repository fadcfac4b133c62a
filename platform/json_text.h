// A byte string as a JSON string literal, for the reports the command-line tools print.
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

}  // namespace vorlath
