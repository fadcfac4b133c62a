// One table-driven parser for vorlath-sim's command lines: the dry run and check, and --import.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlath {

// A refusal of the command line, one line for the operator; none when the argument is taken.
using OptionError = std::optional<std::string>;

template <typename Options>
struct OptionRow {
    std::string_view name;   // "--settings"
    std::string_view alias;  // "-h", or empty
    bool takesValue;         // the next argument is the value, whatever it looks like
    // Stores the option (the value is empty for a flag) or refuses it.
    OptionError (*apply)(Options& options, const std::string& value);
};

enum class OptionLayout {
    // Options and operands in any order; "--" ends the options; "-" alone is an operand.
    Mixed,
    // Nothing but "--name VALUE" pairs: no operands, no "--", no flags.
    PairsOnly,
};

// Parses `args` into `options` by `table`; `operand` takes each argument that is no option
// (never called with PairsOnly). The messages: "unknown option X", "X needs a value",
// "unexpected argument X" (PairsOnly), or the one from `apply` or `operand`.
template <typename Options>
OptionError parseOptions(std::span<const std::string> args,
                         std::span<const OptionRow<Options>> table, OptionLayout layout,
                         Options& options,
                         OptionError (*operand)(Options&, const std::string&) = nullptr) {
    const auto find = [&](const std::string& name) -> const OptionRow<Options>* {
        for (const OptionRow<Options>& row : table) {
            if (name == row.name || (!row.alias.empty() && name == row.alias)) return &row;
        }
        return nullptr;
    };
    const bool pairs = layout == OptionLayout::PairsOnly;
    bool optionsEnded = false;
    for (std::size_t next = 0; next < args.size();) {
        const std::string& arg = args[next++];
        if (pairs) {
            if (!arg.starts_with("--")) return "unexpected argument " + arg;
            if (next >= args.size()) return arg + " needs a value";
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        } else if (optionsEnded || !arg.starts_with("-") || arg == "-") {
            if (OptionError error = operand(options, arg)) return error;
            continue;
        }
        const OptionRow<Options>* row = find(arg);
        if (row == nullptr || (pairs && !row->takesValue)) return "unknown option " + arg;
        std::string value;
        if (row->takesValue) {
            if (next >= args.size()) return arg + " needs a value";
            value = args[next++];
        }
        if (OptionError error = row->apply(options, value)) return error;
    }
    return std::nullopt;
}

}  // namespace vorlath
