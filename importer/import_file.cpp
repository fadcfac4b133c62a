// Reading the source, writing the program, and the report as JSON.
#include "importer/import_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "importer/converter.h"
#include "importer/line_words.h"
#include "platform/atomic_file.h"
#include "platform/json_text.h"
#include "platform/whole_file.h"

namespace vorlath {

namespace {

// Gives the report's action names; a value outside the four enumerators yields an empty string.
const char* actionName(LineAction action) {
    switch (action) {
        case LineAction::Kept:
            return "kept";
        case LineAction::Converted:
            return "converted";
        case LineAction::Dropped:
            return "dropped";
        case LineAction::Refused:
            return "refused";
    }
    return "";
}

// Millimetres in the report as in the program: to the output's 0.0001 mm.
constexpr int kMillimetreDecimals = 4;

// Always writes three entries, X, Y and Z, each rounded to four decimals as in the program.
std::string millimetreList(const double (&values)[3]) {
    std::string list = "[";
    for (int a = 0; a < 3; ++a) {
        if (a > 0) list += ", ";
        appendJsonNumber(list, values[a], kMillimetreDecimals);
    }
    return list + "]";
}

// {"code": "feed_not_kept", "params": {"word": "F300"}}, with "subject" when it has one.
void appendMessage(std::string& out, const NoteMessage& message) {
    // Pairs each parameter name with the argument in the same place. Names or arguments beyond the
    // shorter list are left out, and no names give "params": {}.
    const NoteForm& form = noteForm(message.code);
    out += "{\"code\": \"";
    out += form.code;
    out += "\", \"params\": {";
    const std::vector<std::string_view> names = paramNames(form);
    for (std::size_t i = 0; i < names.size() && i < message.args.size(); ++i) {
        out += i == 0 ? "\"" : ", \"";
        out += names[i];
        out += "\": ";
        appendJsonString(out, message.args[i], JsonHighBytes::Escaped);
    }
    out += "}";
    if (!message.subject.empty()) {
        out += ", \"subject\": ";
        appendJsonString(out, message.subject, JsonHighBytes::Escaped);
    }
    out += "}";
}

}  // namespace

bool readImportSource(const std::string& path, std::string& bytes, std::string& error) {
    // readWholeFile leaves the reason in errno. EFBIG is worded as the size limit, and every other
    // errno goes through strerror.
    if (readWholeFile(path, bytes, kMaxSourceBytes)) return true;
    error = "cannot read " + path + ": " +
            (errno == EFBIG ? "larger than 256 MiB" : std::strerror(errno));
    return false;
}

std::variant<ImportResult, std::string> importFile(const std::string& sourcePath,
                                                   const std::string& outputPath,
                                                   const ImportOptions& options) {
    std::string source, readError;
    if (!readImportSource(sourcePath, source, readError)) return readError;
    return importSource(source, sourcePath, outputPath, options);
}

std::variant<ImportResult, std::string> importSource(std::string_view source,
                                                     const std::string& sourcePath,
                                                     const std::string& outputPath,
                                                     const ImportOptions& options) {
    std::error_code error;
    // The error_code overload does not throw. When the output does not exist yet, or the check
    // fails, it gives false and the import goes ahead.
    if (std::filesystem::equivalent(sourcePath, outputPath, error)) {
        return "the output " + outputPath + " is the source itself";
    }
    ImportResult result = convertProgram(source, options);
    // A refusal returns before anything is written, so an existing output file stays as it was.
    if (result.refusal) return result;
    if (!replaceFileAtomically(outputPath, result.program)) {
        // errno is read right after the failed replace, before another call can change it.
        return "cannot write " + outputPath + ": " + replaceFailureText(errno);
    }
    return result;
}

// Builds an object indented by two spaces, with one key per line; each note sits on its own line
// inside "notes", indented by four.
std::string importReportJson(const ImportReport& report) {
    std::string out = "{\n";
    out += "  \"linesIn\": " + std::to_string(report.linesIn) + ",\n";
    out += "  \"linesOut\": " + std::to_string(report.linesOut) + ",\n";
    out += "  \"chordMm\": ";
    appendJsonNumber(out, report.chordMm, kMillimetreDecimals);
    out += ",\n";
    out += std::string("  \"unitsStated\": ") + (report.unitsStated ? "true" : "false") + ",\n";
    out += "  \"kept\": " + std::to_string(report.kept) + ",\n";
    out += "  \"converted\": " + std::to_string(report.converted) + ",\n";
    out += "  \"dropped\": " + std::to_string(report.dropped) + ",\n";
    out += "  \"extentsMm\": ";
    // When hasExtents is false the value is null; otherwise it is {"min": [x, y, z], "max": [x, y,
    // z]}.
    out += report.hasExtents ? "{\"min\": " + millimetreList(report.minMm) +
                                   ", \"max\": " + millimetreList(report.maxMm) + "}"
                             : std::string("null");
    out += ",\n  \"notes\": [";
    for (std::size_t i = 0; i < report.notes.size(); ++i) {
        const ImportNote& note = report.notes[i];
        // The first note has no leading comma; each note starts on a new line.
        out += i == 0 ? "\n    {\"line\": " : ",\n    {\"line\": ";
        out += std::to_string(note.line);
        out += ", \"action\": \"";
        out += actionName(note.action);
        out += "\", \"text\": ";
        appendJsonString(out, note.text, JsonHighBytes::Escaped);
        out += ", \"messages\": [";
        for (std::size_t m = 0; m < note.messages.size(); ++m) {
            if (m != 0) out += ", ";
            appendMessage(out, note.messages[m]);
        }
        out += "]}";
    }
    // An empty list closes as [] on the notes line; otherwise the closing bracket goes on its own
    // line after the last note.
    out += report.notes.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace vorlath
