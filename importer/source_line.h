// One line of a wider RS-274 program read into its words: comments, blanks, case and line
// numbers gone, named parameters resolved.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "importer/import_messages.h"

namespace vorlath {

struct SourceWord {
    char letter = 0;  // 'A'..'Z'
    double value = 0.0;
};

// Named parameters set so far (#<name> = value), names in lower case without blanks.
using ParameterTable = std::map<std::string, double>;

struct SourceLine {
    std::vector<SourceWord> words;  // in the order written; N words left out
    // #<name> = value assignments, applied after the line's words are read (so a word of the
    // same line still sees the old value).
    std::vector<std::pair<std::string, double>> assignments;
    std::optional<NoteCode> ignored;  // what was skipped without meaning: a comment, a % line...
    // The text of the line's first "(MSG, text)" comment (the operator message of RS-274
    // controllers; "MSG" in any case), blanks around it removed.
    std::optional<std::string> message;
};

// Reads one line (without its line end). The message is a reason for refusing the line.
// Blanks may stand anywhere outside comments ("G 1 X1 0" is G1 X10); letters may be of
// either case; numbers are plain decimals with an optional sign and point ("10.", "-.5").
std::variant<SourceLine, NoteMessage> readSourceLine(std::string_view text,
                                                     const ParameterTable& parameters);

}  // namespace vorlath
