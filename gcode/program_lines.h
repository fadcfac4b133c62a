// The lines of the open program, numbered from 1, in one buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlath {

// Every line read from the program file stays here until the next file is opened, so a
// program can run again after M2. Stored as one text buffer plus the end offset of each
// line: about 8 bytes per line beyond the text itself (a program of a million lines costs
// its own size plus 8 MB).
class ProgramLines {
public:
    // Line numbers are signed 32-bit; appends beyond this count are dropped.
    static constexpr int32_t kMaxLines = INT32_MAX - 1;

    void append(std::string_view line);
    void clear();  // also gives the memory back

    int32_t count() const { return static_cast<int32_t>(ends_.size()); }
    bool contains(int32_t lineNumber) const { return lineNumber >= 1 && lineNumber <= count(); }

    // Line `lineNumber` (1-based). Precondition: contains(lineNumber). The view stays valid
    // until the next append or clear.
    std::string_view line(int32_t lineNumber) const;

private:
    std::string text_;               // all lines back to back, no separators
    std::vector<std::size_t> ends_;  // ends_[i]: one past the last byte of line i + 1
};

}  // namespace vorlath
