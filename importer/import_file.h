// Import from a file to a file: read the source, convert, write the program atomically.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "importer/import_types.h"

namespace vorlath {

// Sources beyond this size are refused before reading (the conversion holds the source, its
// notes and the program in memory).
inline constexpr std::size_t kMaxSourceBytes = 256u << 20;

// Reads a whole source into `bytes`; false with the reason in `error` (no such file, not a
// regular file - a FIFO would block -, a read error, larger than kMaxSourceBytes).
bool readImportSource(const std::string& path, std::string& bytes, std::string& error);

// Converts `sourcePath` and, unless refused, replaces `outputPath` with the program in one
// atomic step (readers see the old file or the new one). The output never replaces the
// source: a path naming the same file is an error. The text is an error for the operator
// (a file that cannot be read or written); a refusal comes back inside the result, with
// nothing written.
std::variant<ImportResult, std::string> importFile(const std::string& sourcePath,
                                                   const std::string& outputPath,
                                                   const ImportOptions& options);

// importFile for a source already read from `sourcePath` (the import window reads it once,
// shows the conversion, and saves from the same bytes).
std::variant<ImportResult, std::string> importSource(std::string_view source,
                                                     const std::string& sourcePath,
                                                     const std::string& outputPath,
                                                     const ImportOptions& options);

// The report as one JSON object: linesIn, linesOut, chordMm, unitsStated, counts, extentsMm
// (null when the program moves nowhere) and notes [{"line", "action", "text", "messages"}],
// each message {"code", "params": {name: text}} and "subject" when it has one.
std::string importReportJson(const ImportReport& report);

}  // namespace vorlath
