// vorlath-sim --import: converts a wider RS-274 program into the dialect and prints the report.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "importer/import_types.h"

namespace vorlath {

inline constexpr std::string_view kImportUsage =
    "usage: vorlath-sim --import IN --output OUT.GC [--chord-mm X] [--tool-z UP,DOWN] "
    "[--tool-codes keep] [--units mm|inch]";  // the short form; --help also lists --settings

struct ImportCommand {
    std::string sourcePath;
    std::string outputPath;
    std::string settingsPath;  // the machine's CNC.ini: its pauses and tool change, if given
    ImportOptions options;
};

// True when the arguments ask for an import (an "--import" before any "--").
bool isImportCommand(std::span<const std::string> args);

// The import's options, or a one-line message for the operator.
std::variant<ImportCommand, std::string> parseImportCommand(std::span<const std::string> args);

// Parses, converts and writes. Success: the report as JSON on `out`, status 0. A refusal
// ("line N: reason") or bad input: one line on `err`, status 2; nothing is written then.
int runImportCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace vorlath
