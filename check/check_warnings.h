// The program check's warnings: what this interpreter does with a line that its author
// most likely meant otherwise, found from the line's text alone.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/machine/pause_settings.h"

namespace vorlath {

// One per kind of surprise. The code texts of warningInfo are an interface (the window and
// vorlath-sim print them); the order here is the order of the table.
enum class WarningCode : uint8_t {
    CommentWords,  // a comment holds a word the interpreter acts on (X, Y, Z, G0, G1, M2)
    NotANumber,    // a coordinate whose text does not begin with a number: read as 0
    Arc,           // G2, G3: cut as a straight line
    InchUnits,     // G20: the numbers are taken as millimetres
    Relative,      // G91: the numbers are taken as absolute
    Offset,        // G92: its coordinates are run as a move
    Home,          // G28, G30: ignored, a bare axis word reads as 0
    CannedCycle,   // G73, G81-G89: the tool stays at the depth
    G0Prefix,      // a G word other than G0/G1 that the substring rule reads as G0 or G1
    EndCode,       // M30, M02, M0, M1 ...: neither an end nor a pause here
    LowerCase,     // a word in lower case: ignored
    UnknownWord,   // any other G or M word: ignored
    NoEnd,         // the run reached the end of the file without M2
    FeedIgnored,   // F words: the speeds come from the settings
    ToolControl,   // S, T, M3, M4, M5, M6, M300: no spindle or tool changer here
    OutputPin,     // M3, M4, M5 on a machine with an output pin: they switch it
    ToolChange,    // M6 on a machine with tool change: the run stops for it (from the run,
                   // not the scanner; ProgramCheckReport::toolChanges names tool and message)
};
inline constexpr int kWarningCodeCount = 17;

enum class Severity : uint8_t { Danger, Info };

struct WarningInfo {
    std::string_view code;  // e.g. "comment-words"
    Severity severity;
    std::string_view text;  // short, in the interface language (UTF-8)
};

// The table entry of `code`; all texts live in that one table.
const WarningInfo& warningInfo(WarningCode code);

// "danger" or "info".
std::string_view severityName(Severity severity);

// A set of codes, one bit per code.
using WarningSet = uint32_t;
constexpr WarningSet bitOf(WarningCode code) { return WarningSet{1} << static_cast<int>(code); }

// Finds the warnings of one program line (without its line break). Every code but NoEnd,
// which only the whole run can tell. Linear in the line's length; keeps a buffer between
// calls, so one scanner serves a whole program without allocating per line.
class LineWarningScanner {
public:
    // `outputPinSet`: the machine has a spindle/laser output pin, so M3, M4 and M5 switch it
    // (OutputPin) instead of being ignored (ToolControl). `pauses`: M0 and M1 words that
    // pause the run with these settings (asksPause) are no surprise (EndCode).
    // `toolChangeOn`: the words the interpreter reads as a tool change (M6, M06, T and
    // digits) are no surprise either (ToolControl); the check notes each change itself.
    explicit LineWarningScanner(bool outputPinSet = false, PauseSettings pauses = {},
                                bool toolChangeOn = false)
        : outputPinSet_(outputPinSet), pauses_(pauses), toolChangeOn_(toolChangeOn) {}
    WarningSet scan(std::string_view line);

private:
    void markComments(std::string_view line);
    bool inComment(std::size_t at) const { return comment_[at]; }
    WarningSet interpreterWords(std::string_view line) const;
    WarningSet addressWords(std::string_view line) const;
    bool pausesHere(std::string_view line, std::size_t at, std::string_view number) const;
    bool changesToolHere(std::string_view line, std::size_t at, std::string_view number) const;

    // Set where the line's byte lies inside a comment; a bit a byte, as a line may be as
    // long as the whole program file.
    std::vector<bool> comment_;
    bool outputPinSet_;
    PauseSettings pauses_;
    bool toolChangeOn_;
};

}  // namespace vorlath
