// The import over arbitrary bytes: a program or a refusal, never a crash, a hang or an
// unbounded output.
//
// Input layout: the last byte picks the options (chord tolerance, units without a
// statement, tool heights, tool codes kept, pauses kept, tool heights one Z apart), the rest
// is the source. Checked for every input:
//   - a refusal names a line of the source (line 0 for tool heights written as one Z) and a
//     reason on one line, and writes nothing;
//   - a program ends in "M2", and every line before is "G0|G1 X.. Y.. Z.." with plain
//     decimals of at most four places, or a kept code ("M3", "M5" with tool codes kept,
//     "M0", "M1" with pauses kept), CR LF;
//   - a summary note counts at least one line, after the line it is like, up to its last;
//   - the program stays within the line bound, and the report counts every source line;
//   - no line moves X/Y while raising Z (Z rises first, on a line of its own);
//   - the report's JSON is printable ASCII.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "importer/converter.h"
#include "importer/import_file.h"

namespace {

using namespace vorlath;

constexpr int64_t kMaxLines = 20000;

ImportOptions optionsFor(uint8_t pick) {
    static constexpr double kChords[] = {0.01, 0.001, 0.5, 10.0};
    ImportOptions options;
    options.chordMm = kChords[pick & 3];
    options.unitsWithoutStatement = (pick & 4) ? SourceUnits::Inches : SourceUnits::Millimetres;
    if (pick & 8) options.toolHeights = ToolHeights{2.0, -0.5};
    if (pick & 64) options.toolHeights = ToolHeights{0.00004, 0.0};  // refused: one Z
    options.keepToolSwitches = (pick & 16) != 0 && !options.toolHeights;
    options.keepPauses = (pick & 32) != 0;
    options.keepToolChanges = (pick & 128) != 0;
    options.maxSegmentsPerMove = 2000;
    options.maxOutputLines = kMaxLines;
    return options;
}

bool isPlainDecimal(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (whole.empty()) return false;
    for (char c : whole) {
        if (c < '0' || c > '9') return false;
    }
    if (point == std::string_view::npos) return true;
    const std::string_view fraction = text.substr(point + 1);
    if (fraction.empty() || fraction.size() > 4 || fraction.back() == '0') return false;
    for (char c : fraction) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

struct Coordinates {
    std::string_view x, y, z;
};

// "G0 X1 Y-2.5 Z0" -> its three numbers; aborts on any other form.
Coordinates checkMoveLine(std::string_view line) {
    FUZZ_CHECK(line.starts_with("G0 X") || line.starts_with("G1 X"));
    const std::size_t y = line.find(" Y"), z = line.find(" Z");
    FUZZ_CHECK(y != std::string_view::npos && z != std::string_view::npos && y < z);
    const Coordinates c{line.substr(4, y - 4), line.substr(y + 2, z - y - 2), line.substr(z + 2)};
    FUZZ_CHECK(isPlainDecimal(c.x) && isPlainDecimal(c.y) && isPlainDecimal(c.z));
    return c;
}

double valueOf(std::string_view decimal) { return std::stod(std::string(decimal)); }

// "T" and one to five digits, then " M6"; or "M6" alone.
bool isToolChangeLine(std::string_view line) {
    if (line == "M6") return true;
    if (!line.starts_with('T') || !line.ends_with(" M6")) return false;
    const std::string_view digits = line.substr(1, line.size() - 4);
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// "(MSG, text)" with text the controller reads nothing in: printable ASCII without X, Y, Z,
// a closing parenthesis (the comment ended there), or a G, M or T before a digit.
bool isInertMessageLine(std::string_view line) {
    if (!line.starts_with("(MSG, ") || !line.ends_with(')')) return false;
    const std::string_view text = line.substr(6, line.size() - 7);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < 0x20 || c > 0x7E || c == 'X' || c == 'Y' || c == 'Z' || c == ')') return false;
        const bool digitNext = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        if ((c == 'G' || c == 'M' || c == 'T') && digitNext) return false;
    }
    return true;
}

// A line the options keep as it stands.
bool keptCode(std::string_view line, const ImportOptions& options) {
    if (options.keepToolSwitches && (line == "M3" || line == "M5")) return true;
    if (options.keepToolChanges && isToolChangeLine(line)) return true;
    if ((options.keepPauses || options.keepToolChanges) && isInertMessageLine(line)) return true;
    return options.keepPauses && (line == "M0" || line == "M1");
}

void checkProgram(const std::string& program, const ImportOptions& options) {
    FUZZ_CHECK(program.ends_with("M2\r\n"));
    std::size_t begin = 0;
    int64_t lines = 0;
    Coordinates last{"0", "0", "0"};
    for (;;) {
        const std::size_t end = program.find("\r\n", begin);
        FUZZ_CHECK(end != std::string::npos);
        const std::string_view line(program.data() + begin, end - begin);
        ++lines;
        if (end + 2 == program.size()) {
            FUZZ_CHECK(line == "M2");
            break;
        }
        if (keptCode(line, options)) {
            begin = end + 2;
            continue;
        }
        const Coordinates now = checkMoveLine(line);
        const bool movesXY = now.x != last.x || now.y != last.y;
        FUZZ_CHECK(!movesXY || valueOf(now.z) <= valueOf(last.z));
        last = now;
        begin = end + 2;
    }
    FUZZ_CHECK(lines <= kMaxLines + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view source(reinterpret_cast<const char*>(data), size - 1);
    const ImportOptions options = optionsFor(data[size - 1]);
    const ImportResult result = convertProgram(source, options);
    const ImportReport& report = result.report;
    if (result.refusal) {
        FUZZ_CHECK(result.program.empty());
        const bool oneZ = result.refusal->message.code == NoteCode::ToolHeightsOneStep;
        FUZZ_CHECK(oneZ == (options.toolHeights && options.toolHeights->upMm < 0.0001));
        FUZZ_CHECK(oneZ ? result.refusal->line == 0
                        : result.refusal->line >= 1 && result.refusal->line <= report.linesIn);
        FUZZ_CHECK(!result.refusal->reason.empty());
        FUZZ_CHECK(result.refusal->reason.find_first_of("\r\n") == std::string::npos);
    } else {
        checkProgram(result.program, options);
        FUZZ_CHECK(report.kept + report.converted + report.dropped == report.linesIn);
        FUZZ_CHECK(report.linesOut <= kMaxLines + 1);
    }
    for (const ImportNote& note : report.notes) {
        if (note.messages.empty() || note.messages.front().code != NoteCode::Summarised) continue;
        const std::vector<std::string>& args = note.messages.front().args;
        FUZZ_CHECK(std::stoll(args[0]) >= 1 && std::stoll(args[1]) < note.line);
        FUZZ_CHECK(note.line <= std::stoll(args[2]) && std::stoll(args[2]) <= report.linesIn);
    }
    for (char c : importReportJson(report)) {
        FUZZ_CHECK(c == '\n' || (c >= 0x20 && c < 0x7F));
    }
    return 0;
}
