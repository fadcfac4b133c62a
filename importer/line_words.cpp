// Sorting a source line's words.
#include "importer/line_words.h"

#include <cmath>

#include "importer/output_program.h"

namespace vorlath {

namespace {

// Letters that name something this machine does not have: the refusal's code.
std::optional<NoteCode> refusedLetter(char c) {
    // Only these letters refuse a line outright: A, B, C, U, V and W as other axes, D as a cutter
    // radius, E as an extruder; every other letter gets nullopt and is sorted below.
    switch (c) {
        case 'A':
        case 'B':
        case 'C':
        case 'U':
        case 'V':
        case 'W':
            return NoteCode::OtherAxis;
        case 'D':
            return NoteCode::CutterRadiusWord;
        case 'E':
            return NoteCode::ExtruderWord;
        default:
            return std::nullopt;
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
    // Magnitudes of 1e14 and over, and NaN (which fails the comparison and reads "huge"), are
    // named in words; below that, 1e14 mm is 1e18 ticks, which toTicks can still hold in an
    // int64_t.
    if (!(std::fabs(value) < 1e14)) return value < 0 ? "-huge" : "huge";
    return formatTicks(toTicks(value));
}

std::string gName(int tenths) {
    std::string name = joined("G", std::to_string(tenths / 10));
    // Only a nonzero tenth is shown: 901 gives "G90" then ".1", and 10 gives just "G1".
    if (tenths % 10 != 0) name += joined(".", std::to_string(tenths % 10));
    return name;
}

std::string mName(int code) { return joined("M", std::to_string(code)); }

std::optional<NoteMessage> sortWords(const SourceLine& line, LineWords& words) {
    for (const SourceWord& word : line.words) {
        // The name is built first so that each refusal can quote the word, for example "X-0.5".
        const std::string name = joined(std::string(1, word.letter), numberText(word.value));
        if (const auto code = refusedLetter(word.letter)) return NoteMessage{*code, {name}};
        if (word.letter == 'G') {
            const std::optional<int> tenths = wholeTenths(word.value);
            if (!tenths) return NoteMessage{NoteCode::NotSupported, {name}};
            words.g.push_back(*tenths);
        } else if (word.letter == 'M') {
            const std::optional<int> tenths = wholeTenths(word.value);
            // M codes must be whole: M1.5 is 15 tenths, not a multiple of 10, so it is refused.
            if (!tenths || *tenths % 10 != 0) return NoteMessage{NoteCode::NotSupported, {name}};
            words.m.push_back(*tenths / 10);
        } else {
            // Each other letter has one slot, so a second X on the line is refused as TwoWords
            // instead of overwriting the first.
            std::optional<double>& slot = words.letter[word.letter - 'A'];
            if (slot) return NoteMessage{NoteCode::TwoWords, {std::string(1, word.letter)}};
            slot = word.value;
        }
    }
    // Words sorted before a refused word stay in `words`; the caller gets the first refusal only.
    return std::nullopt;
}

}  // namespace vorlath
