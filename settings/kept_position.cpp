// The kept position's text form and its atomic file.
#include "settings/kept_position.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/whole_file.h"

namespace vorlath {

namespace {

// A position file is three short lines; anything much larger is not one.
constexpr std::size_t kMaxFileBytes = 4096;

template <class T>
void appendNumber(std::string& out, T value) {
    char buffer[64];
    // to_chars gives locale-free text, and for floats the shortest text that from_chars reads back
    // to the same value, so a saved position loads exactly.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The separating space comes before the number, so a line reads "key a b c".
    out += ' ';
    if (error == std::errc()) out.append(buffer, end);
}

template <class T>
void appendLine(std::string& out, std::string_view key, const std::array<T, kAxisCount>& values) {
    out += key;
    for (T v : values) appendNumber(out, v);
    out += '\n';
}

template <class T>
bool isFiniteValue(T v) {
    // from_chars accepts "inf" and "nan" for floating types, so these are refused here; integer
    // values are always finite.
    if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(v);
    } else {
        return true;
    }
}

// "key a b c" -> values; false unless exactly three numbers follow the key.
template <class T>
bool readLine(std::string_view line, std::string_view key, std::array<T, kAxisCount>& values) {
    // Exactly one space must come before each number, and nothing may follow the third: "position
    // 10 -5 0" reads {10, -5, 0}, while a double space, a trailing space or a fourth number fails.
    if (!line.starts_with(key)) return false;
    const char* at = line.data() + key.size();
    const char* end = line.data() + line.size();
    for (T& v : values) {
        if (at == end || *at != ' ') return false;
        ++at;
        const auto [next, error] = std::from_chars(at, end, v);
        if (error != std::errc() || !isFiniteValue(v)) return false;
        at = next;
    }
    return at == end;
}

// The next '\n'-ended line of `text` from `from`; false when there is none.
bool nextLine(std::string_view text, std::size_t& from, std::string_view& line) {
    const std::size_t newline = text.find('\n', from);
    // Text after the last '\n' is never returned as a line, so parseKeptPosition's final check
    // refuses an unterminated line.
    if (newline == std::string_view::npos) return false;
    line = text.substr(from, newline - from);
    from = newline + 1;
    return true;
}

}  // namespace

std::string formatKeptPosition(const KeptPosition& kept) {
    std::string text;
    appendLine(text, "position", kept.positionSteps);
    appendLine(text, "readouts", kept.readoutsMm);
    appendLine(text, "program", kept.programPoint);
    // A negative tool writes no tool line; parsing then keeps KeptPosition's default tool.
    if (kept.tool >= 0) text += "tool " + std::to_string(kept.tool) + '\n';
    return text;
}

std::optional<KeptPosition> parseKeptPosition(std::string_view text) {
    KeptPosition kept;
    std::size_t from = 0;
    std::string_view line;
    // The three lines must come in this order, each with exactly three numbers; any other form
    // gives no position.
    if (!nextLine(text, from, line) || !readLine(line, "position", kept.positionSteps)) return {};
    if (!nextLine(text, from, line) || !readLine(line, "readouts", kept.readoutsMm)) return {};
    if (!nextLine(text, from, line) || !readLine(line, "program", kept.programPoint)) return {};
    // An optional fourth line, which must be "tool " and a non-negative whole number with nothing
    // after it.
    if (nextLine(text, from, line)) {
        constexpr std::string_view kTool = "tool ";
        if (!line.starts_with(kTool)) return {};
        const char* end = line.data() + line.size();
        const auto [next, error] = std::from_chars(line.data() + kTool.size(), end, kept.tool);
        if (error != std::errc() || next != end || kept.tool < 0) return {};
    }
    // Anything left after the lines read, whether an extra line or text without a final '\n',
    // refuses the file.
    if (from != text.size()) return {};
    return kept;
}

bool saveKeptPosition(const std::string& path, const KeptPosition& kept) {
    // A failure to create the folder is not reported here; the result is that of
    // replaceFileAtomically.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, so no folder is created.
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    return replaceFileAtomically(path, formatKeptPosition(kept));
}

std::optional<KeptPosition> loadKeptPosition(const std::string& path) {
    std::string bytes;
    // A file over 4096 bytes fails the read with EFBIG and counts as no kept position, as does a
    // missing one.
    if (!readWholeFile(path, bytes, kMaxFileBytes)) return {};
    return parseKeptPosition(bytes);
}

KeptPosition keepPosition(const MachineState& state,
                          const std::array<double, kAxisCount>& readoutsMm) {
    KeptPosition kept;
    for (int a = 0; a < kAxisCount; ++a) {
        kept.positionSteps[a] = state.position[a];
        // The target is saved as the program point.
        kept.programPoint[a] = state.target[a];
    }
    kept.readoutsMm = readoutsMm;
    kept.tool = state.tool;
    return kept;
}

void restoreKeptPosition(MachineState& state, const KeptPosition& kept) {
    for (int a = 0; a < kAxisCount; ++a) {
        state.position[a] = kept.positionSteps[a];
        // Start and target both take the kept program point, so the two agree after a restore.
        state.start[a] = kept.programPoint[a];
        state.target[a] = kept.programPoint[a];
    }
    state.tool = kept.tool;
}

}  // namespace vorlath
