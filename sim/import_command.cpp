// The --import command line of vorlath-sim.
#include "sim/import_command.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "importer/import_file.h"
#include "importer/output_program.h"
#include "sim/dry_run.h"
#include "sim/option_table.h"

namespace vorlath {

namespace {

// This status covers bad arguments, unusable settings and a failed or refused import.
// runImportCommand returns 1 only when writing the report failed, and 0 on success.
constexpr int kBadInput = 2;

// A plain decimal number, the whole text ("0.01", "-2.5", "5").
std::optional<double> parseMillimetres(std::string_view text) {
    // One leading plus is allowed because std::from_chars rejects it. A lone "+" becomes empty and
    // is refused below.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0.0;
    // The fixed format accepts no exponent, so "1e3" stops at the 'e' and fails the whole-text
    // check.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // The negated comparison also rejects a NaN, and it rejects infinities as well as values
    // beyond kMaxCoordinateMm.
    if (!(std::fabs(value) <= kMaxCoordinateMm)) return std::nullopt;
    return value;
}

// Each handler stores its value into the command. A returned message ends parsing with that
// message.
const OptionRow<ImportCommand> kImportOptions[] = {
    {"--import", "", true,
     [](ImportCommand& c, const std::string& value) -> OptionError {
         c.sourcePath = value;
         return std::nullopt;
     }},
    {"--output", "", true,
     [](ImportCommand& c, const std::string& value) -> OptionError {
         c.outputPath = value;
         return std::nullopt;
     }},
    {"--chord-mm", "", true,
     [](ImportCommand& c, const std::string& value) -> OptionError {
         const std::optional<double> chord = parseMillimetres(value);
         // A malformed value and an out-of-range one get the same message.
         if (!chord || *chord < kMinChordMm || *chord > kMaxChordMm) {
             return "--chord-mm needs a number from 0.001 to 10, not " + value;
         }
         c.options.chordMm = *chord;
         return std::nullopt;
     }},
    {"--tool-z", "", true,
     [](ImportCommand& c, const std::string& value) -> OptionError {
         // The value is split at the first comma. "5,-1" gives up 5 and down -1. Without a comma,
         // down stays empty and the value is refused. "5,1,2" fails because "1,2" is not a whole
         // number. Equal heights are refused, since UP must be strictly above DOWN.
         const std::size_t comma = value.find(',');
         const auto up = parseMillimetres(std::string_view(value).substr(0, comma));
         const auto down = comma == std::string::npos
                               ? std::nullopt
                               : parseMillimetres(std::string_view(value).substr(comma + 1));
         if (!up || !down || !(*up > *down)) {
             return "--tool-z needs UP,DOWN in millimetres with UP above DOWN, not " + value;
         }
         c.options.toolHeights = ToolHeights{*up, *down};
         return std::nullopt;
     }},
    {"--tool-codes", "", true,
     [](ImportCommand& c, const std::string& value) -> OptionError {
         // Only the exact word "keep" is accepted.
         if (value != "keep") return "--tool-codes needs keep, not " + value;
         c.options.keepToolSwitches = true;
         return std::nullopt;
     }},
    {"--settings", "", true,
     [](ImportCommand& c, const std::string& value) -> OptionError {
         c.settingsPath = value;
         return std::nullopt;
     }},
    {"--units", "", true,
     [](ImportCommand& c, const std::string& value) -> OptionError {
         if (value != "mm" && value != "inch") return "--units needs mm or inch, not " + value;
         // "inch" selects inches and "mm" selects millimetres; any other value was refused just
         // above.
         c.options.unitsWithoutStatement =
             value == "inch" ? SourceUnits::Inches : SourceUnits::Millimetres;
         return std::nullopt;
     }},
};

// What the machine of `path` (a CNC.ini) stops for: program pauses and tool changes are
// kept in the program written. An empty text, or why the settings cannot be used.
std::string learnMachine(const std::string& path, ImportOptions& options) {
    // The dry run's settings start-up runs on a throwaway MachineState. The empty folder is never
    // used because settingsPath is set. A missing section or a refused value comes back as its
    // message.
    SimOptions simOptions;
    simOptions.settingsPath = path;
    MachineState machine;
    if (std::string error = initialiseMachineState(machine, simOptions, {}); !error.empty()) {
        return error;
    }
    // Only these two settings carry over into the import options.
    options.keepPauses = machine.settings.pauses.programPauses;
    options.keepToolChanges = machine.settings.toolChange.enabled;
    return {};
}

}  // namespace

// Arguments after "--" are not scanned, so "--import" there does not count. Only an exact match
// counts; "--import=x" does not.
bool isImportCommand(std::span<const std::string> args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--import") return true;
    }
    return false;
}

std::variant<ImportCommand, std::string> parseImportCommand(std::span<const std::string> args) {
    ImportCommand command;
    if (OptionError error =
            parseOptions<ImportCommand>(args, kImportOptions, OptionLayout::PairsOnly, command)) {
        return *error;
    }
    // Parsing succeeds without either path, so their presence is checked here.
    if (command.sourcePath.empty() || command.outputPath.empty()) {
        return std::string("--import and --output are both needed");
    }
    if (command.options.keepToolSwitches && command.options.toolHeights) {
        return std::string("--tool-codes keep and --tool-z exclude each other");
    }
    return command;
}

// The steps run in order: parse, then learn the machine when --settings was given, then import,
// then check for a refusal, then print the report. Each failure writes one line to err and returns
// kBadInput.
int runImportCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    auto parsed = parseImportCommand(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        err << "vorlath-sim: " << *message << " (" << kImportUsage << ")\n";
        return kBadInput;
    }
    auto& command = std::get<ImportCommand>(parsed);
    // The settings are read before importFile, so keepPauses and keepToolChanges are set in the
    // options it receives.
    if (!command.settingsPath.empty()) {
        if (std::string error = learnMachine(command.settingsPath, command.options);
            !error.empty()) {
            err << "vorlath-sim: " << error << '\n';
            return kBadInput;
        }
    }
    auto imported = importFile(command.sourcePath, command.outputPath, command.options);
    if (auto* message = std::get_if<std::string>(&imported)) {
        err << "vorlath-sim: " << *message << '\n';
        return kBadInput;
    }
    const ImportResult& result = std::get<ImportResult>(imported);
    // A refusal names the source path and its line.
    if (result.refusal) {
        err << "vorlath-sim: " << command.sourcePath << " line " << result.refusal->line << ": "
            << result.refusal->reason << '\n';
        return kBadInput;
    }
    // The flush makes any write failure show in out's state before it is tested.
    out << importReportJson(result.report) << std::flush;
    return out ? 0 : 1;
}

}  // namespace vorlath
