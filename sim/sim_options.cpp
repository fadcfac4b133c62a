// Parsing of vorlath-sim's arguments into SimOptions.
#include "sim/sim_options.h"

#include <charconv>

namespace vorlath {

namespace {

std::optional<int32_t> parseCount(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<double> parseSeconds(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0.0) ||
        value > 86400.0) {
        return std::nullopt;
    }
    return value;
}

class Parser {
public:
    explicit Parser(std::span<const std::string> args) : args_(args) {}

    std::variant<SimOptions, std::string> run() {
        bool optionsEnded = false;
        while (next_ < args_.size()) {
            const std::string& arg = args_[next_++];
            if (!optionsEnded && arg == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && arg.starts_with("-") && arg != "-") {
                if (!option(arg)) return error_;
            } else if (options_.programPath) {
                return "more than one program given: " + arg;
            } else {
                options_.programPath = arg;
            }
        }
        if (options_.check && !options_.helpRequested) return checkCombination();
        return options_;
    }

private:
    bool option(const std::string& name) {
        if (name == "--help" || name == "-h") return options_.helpRequested = true;
        if (name == "--realtime") return options_.realtime = true;
        if (name == "--check") return options_.check = true;
        if (name == "--version") return options_.versionRequested = true;
        std::string value;
        if (!valueOf(name, value)) return false;
        if (name == "--settings") {
            options_.settingsPath = value;
        } else if (name == "--scale") {
            options_.scaleText = value;
        } else if (name == "--entry") {
            options_.entries.push_back(value);
        } else if (name == "--trace") {
            options_.tracePath = value;
        } else if (name == "--starts") {
            const std::optional<int32_t> starts = parseCount(value);
            if (!starts) return fail("--starts needs a whole number of 0 or more, not " + value);
            options_.starts = *starts;
        } else if (name == "--latency") {
            const std::optional<double> seconds = parseSeconds(value);
            if (!seconds) return fail("--latency needs a number of seconds above 0, not " + value);
            options_.latencySeconds = *seconds;
        }
        return true;
    }

    // The value of a known option that takes one; false (with the message) otherwise.
    bool valueOf(const std::string& name, std::string& value) {
        static constexpr std::string_view kValued[] = {"--settings", "--scale", "--starts",
                                                       "--entry",    "--trace", "--latency"};
        bool known = false;
        for (std::string_view v : kValued) known = known || name == v;
        if (!known) return fail("unknown option " + name);
        if (next_ >= args_.size()) return fail(name + " needs a value");
        value = args_[next_++];
        return true;
    }

    // The check runs one Start on its own clock: no further Starts, entries or traces.
    std::variant<SimOptions, std::string> checkCombination() const {
        const SimOptions& o = options_;
        if (o.starts != 1 || !o.entries.empty() || o.tracePath || o.realtime) {
            return std::string("--check takes only --settings and --scale");
        }
        if (!o.programPath) return std::string("--check needs a PROGRAM");
        return o;
    }

    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    std::span<const std::string> args_;
    std::size_t next_ = 0;
    SimOptions options_;
    std::string error_;
};

}  // namespace

std::variant<SimOptions, std::string> parseSimOptions(std::span<const std::string> args) {
    return Parser(args).run();
}

}  // namespace vorlath
