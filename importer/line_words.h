// The words of one source line sorted by kind: G and M codes, and one value per letter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/import_messages.h"
#include "importer/source_line.h"

namespace vorlath {

struct LineWords {
    std::vector<int> g;  // G codes in tenths: G1 = 10, G90.1 = 901
    std::vector<int> m;  // M codes
    std::optional<double> letter[26];

    bool has(char c) const { return letter[c - 'A'].has_value(); }
    double value(char c) const { return letter[c - 'A'].value_or(0.0); }
    bool hasAxis() const { return has('X') || has('Y') || has('Z'); }
};

// Sorts the words; the message is the reason for refusing the line: a letter this machine has
// no meaning for (other axes, D, E), a code that is no whole G (or G n.1) or M number, or a
// letter given twice.
std::optional<NoteMessage> sortWords(const SourceLine& line, LineWords& words);

// a + b. (GCC 12 warns falsely, -Wrestrict, about "literal" + a temporary string.)
inline std::string joined(std::string_view a, std::string_view b) {
    std::string text;
    text.reserve(a.size() + b.size());
    return text.append(a).append(b);
}

// "G1", "G90.1", "M6" for messages.
std::string gName(int tenths);
std::string mName(int code);

// A value for messages: "10", "-0.5", "0.0001" (rounded to 0.0001).
std::string numberText(double value);

}  // namespace vorlath
