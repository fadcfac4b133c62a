// writeCheckJson: the check's report as the JSON object vorlath-sim --check prints.
#include "sim/check_json.h"

#include <ostream>

#include "platform/json_text.h"
#include "sim/dry_run.h"

namespace vorlath {

namespace {

// A tool change's row names its tool (null: none named) and the message before it.
void appendToolChange(std::string& out, const ToolChangeRow& row) {
    // A negative tool prints as JSON null. The message goes through appendJsonString because,
    // unlike the table texts, it may hold characters needing escapes.
    out += ", \"tool\": ";
    out += row.tool < 0 ? std::string("null") : std::to_string(row.tool);
    out += ", \"message\": ";
    appendJsonString(out, row.message);
}

// The object is left open so that a tool change's fields can follow. writeCheckJson adds the
// closing brace.
void appendWarning(std::string& out, const CheckWarning& w) {
    const WarningInfo& info = warningInfo(w.code);
    out += "{\"line\": ";
    out += std::to_string(w.line);
    out += ", \"code\": \"";
    out += info.code;
    out += "\", \"severity\": \"";
    out += severityName(info.severity);
    out += "\", \"text\": \"";
    out += info.text;  // table texts hold no quote, backslash or control character
    out += '"';
}

}  // namespace

void writeCheckJson(std::ostream& out, const ProgramCheckReport& report) {
    // toJson ends with "\n}\n", as it prints one key per line. Cutting those three bytes reopens
    // the object for the check's keys, so a change to toJson's ending breaks this.
    std::string text = toJson(report.run);
    text.resize(text.size() - 3);  // the closing "\n}\n"
    text += ",\n  \"lines\": " + std::to_string(report.lines);
    text += ",\n  \"extentsMm\": [";
    // Each entry of extentsMm prints as a two-number array.
    for (std::size_t a = 0; a < report.extentsMm.size(); ++a) {
        text += a == 0 ? "[" : ", [";
        appendJsonNumber(text, report.extentsMm[a][0]);
        text += ", ";
        appendJsonNumber(text, report.extentsMm[a][1]);
        text += "]";
    }
    text += "]";
    text += ",\n  \"endLine\": " + std::to_string(report.endLine);
    text += ",\n  \"warnings\": [";
    constexpr std::size_t kFlushBytes = 1 << 16;
    std::size_t changes = 0;
    for (std::size_t i = 0; i < report.warnings.size(); ++i) {
        text += i == 0 ? "\n    " : ",\n    ";
        appendWarning(text, report.warnings[i]);
        // Tool-change rows are matched to ToolChange warnings in order. The counter guard means a
        // ToolChange warning with no row left gets no tool or message fields.
        if (report.warnings[i].code == WarningCode::ToolChange &&
            changes < report.toolChanges.size()) {
            appendToolChange(text, report.toolChanges[changes++]);
        }
        text += '}';
        // The text is flushed once it reaches 65536 bytes, so the buffer holds at most about that
        // plus one warning.
        if (text.size() >= kFlushBytes) {
            out << text;
            text.clear();
        }
    }
    // An empty list prints as "[]" on the same line; otherwise the closing bracket goes on its own
    // indented line.
    text += report.warnings.empty() ? "]" : "\n  ]";
    text += "\n}\n";
    out << text;
}

}  // namespace vorlath
