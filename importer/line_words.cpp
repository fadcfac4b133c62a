// Sorting a source line's words.
#include "importer/line_words.h"

#include <cmath>

#include "importer/output_program.h"

namespace vorlath {

namespace {

// Letters that name something this machine does not have, with the reason given.
const char* refusedLetter(char c) {
    switch (c) {
        case 'A':
        case 'B':
        case 'C':
        case 'U':
        case 'V':
        case 'W':
            return "is an axis this machine does not have";
        case 'D':
            return "(cutter radius) needs cutter compensation";
        case 'H':
            return "(tool length offset) comes from a tool table this machine does not have";
        case 'E':
            return "(extruder) belongs to 3D printers";
        default:
            return nullptr;
    }
}

std::optional<int> wholeTenths(double value) {
    if (!(std::fabs(value) < 100000.0)) return std::nullopt;
    const double scaled = value * 10.0;
    const double rounded = std::round(scaled);
    if (std::fabs(scaled - rounded) > 1e-6 || rounded < 0.0) return std::nullopt;
    return static_cast<int>(rounded);
}

}  // namespace

std::string numberText(double value) {
    if (!(std::fabs(value) < 1e14)) return value < 0 ? "-huge" : "huge";
    return formatTicks(toTicks(value));
}

std::string gName(int tenths) {
    std::string name = joined("G", std::to_string(tenths / 10));
    if (tenths % 10 != 0) name += joined(".", std::to_string(tenths % 10));
    return name;
}

std::string mName(int code) { return joined("M", std::to_string(code)); }

std::optional<std::string> sortWords(const SourceLine& line, LineWords& words) {
    for (const SourceWord& word : line.words) {
        const std::string name = joined(std::string(1, word.letter), numberText(word.value));
        if (const char* reason = refusedLetter(word.letter)) return name + " " + reason;
        if (word.letter == 'G') {
            const std::optional<int> tenths = wholeTenths(word.value);
            if (!tenths) return name + " is not supported";
            words.g.push_back(*tenths);
        } else if (word.letter == 'M') {
            const std::optional<int> tenths = wholeTenths(word.value);
            if (!tenths || *tenths % 10 != 0) return name + " is not supported";
            words.m.push_back(*tenths / 10);
        } else {
            std::optional<double>& slot = words.letter[word.letter - 'A'];
            if (slot) return std::string("two ") + word.letter + " words on one line";
            slot = word.value;
        }
    }
    return std::nullopt;
}

}  // namespace vorlath
