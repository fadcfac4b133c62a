// M0 / M1 as pauses between lines.
#include "gcode/program_pause.h"

namespace vorlath {

namespace {

// Only an exact match counts, so "M02" or "M0X5" does not ask for a pause.
bool isWord(std::string_view word, std::string_view a, std::string_view b) {
    return word == a || word == b;
}

}  // namespace

bool lineAsksPause(std::string_view line, const PauseSettings& settings) {
    if (!settings.programPauses) return false;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t space = line.find(' ', begin);
        // With no space left, npos as the length takes the rest of the line; two spaces in a row
        // give an empty word, which matches nothing.
        const std::string_view word =
            line.substr(begin, space == std::string_view::npos ? space : space - begin);
        if (isWord(word, "M0", "M00")) return true;
        if (settings.optionalStop && isWord(word, "M1", "M01")) return true;
        // The last word has been tested: "G1 M01" with the optional stop off ends here with false.
        if (space == std::string_view::npos) return false;
        begin = space + 1;
    }
}

}  // namespace vorlath
