// Parsing of vorlath-sim's arguments into SimOptions.
#include "sim/sim_options.h"

#include <charconv>

#include "sim/option_table.h"

namespace vorlath {

namespace {

// Accepts only a whole string of decimal digits that fits int32_t. "3" gives 3, while "-1", "+3",
// "3x", "" and any value above 2147483647 give nullopt.
std::optional<int32_t> parseCount(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The whole text must parse, and the value must lie in (0, 86400]. The negated comparison also
// rejects NaN, and from_chars accepts forms such as 1e3, which gives 1000.
std::optional<double> parseSeconds(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0.0) ||
        value > 86400.0) {
        return std::nullopt;
    }
    return value;
}

// The single PROGRAM operand; a second one is refused rather than replacing the first.
OptionError program(SimOptions& o, const std::string& path) {
    if (o.programPath) return "more than one program given: " + path;
    o.programPath = path;
    return std::nullopt;
}

// Flags store a bool. --entry appends, so every occurrence is kept in order, while the other value
// options keep the last value given. --starts and --latency check their value as it is applied.
const OptionRow<SimOptions> kSimOptions[] = {
    {"--help", "-h", false,
     [](SimOptions& o, const std::string&) -> OptionError {
         o.helpRequested = true;
         return std::nullopt;
     }},
    {"--realtime", "", false,
     [](SimOptions& o, const std::string&) -> OptionError {
         o.realtime = true;
         return std::nullopt;
     }},
    {"--check", "", false,
     [](SimOptions& o, const std::string&) -> OptionError {
         o.check = true;
         return std::nullopt;
     }},
    {"--version", "", false,
     [](SimOptions& o, const std::string&) -> OptionError {
         o.versionRequested = true;
         return std::nullopt;
     }},
    {"--settings", "", true,
     [](SimOptions& o, const std::string& value) -> OptionError {
         o.settingsPath = value;
         return std::nullopt;
     }},
    {"--scale", "", true,
     [](SimOptions& o, const std::string& value) -> OptionError {
         o.scaleText = value;
         return std::nullopt;
     }},
    {"--starts", "", true,
     [](SimOptions& o, const std::string& value) -> OptionError {
         const std::optional<int32_t> starts = parseCount(value);
         if (!starts) return "--starts needs a whole number of 0 or more, not " + value;
         o.starts = *starts;
         return std::nullopt;
     }},
    {"--entry", "", true,
     [](SimOptions& o, const std::string& value) -> OptionError {
         o.entries.push_back(value);
         return std::nullopt;
     }},
    {"--trace", "", true,
     [](SimOptions& o, const std::string& value) -> OptionError {
         o.tracePath = value;
         return std::nullopt;
     }},
    {"--latency", "", true,
     [](SimOptions& o, const std::string& value) -> OptionError {
         const std::optional<double> seconds = parseSeconds(value);
         if (!seconds) return "--latency needs a number of seconds above 0, not " + value;
         o.latencySeconds = *seconds;
         return std::nullopt;
     }},
};

// The check runs one Start on its own clock: no further Starts, entries or traces.
std::variant<SimOptions, std::string> checkCombination(const SimOptions& o) {
    // Any --starts other than 1 is refused, as are entries, a trace and --realtime.
    if (o.starts != 1 || !o.entries.empty() || o.tracePath || o.realtime) {
        return std::string("--check takes only --settings and --scale");
    }
    // Tested after the combination, so a bad combination is reported first.
    if (!o.programPath) return std::string("--check needs a PROGRAM");
    return o;
}

}  // namespace

// Parses in Mixed layout, with program taking the operands. The check's combination rules apply
// only when --help is absent, so --check --help still prints help.
std::variant<SimOptions, std::string> parseSimOptions(std::span<const std::string> args) {
    SimOptions options;
    if (OptionError error =
            parseOptions<SimOptions>(args, kSimOptions, OptionLayout::Mixed, options, program)) {
        return *error;
    }
    if (options.check && !options.helpRequested) return checkCombination(options);
    return options;
}

}  // namespace vorlath
