// The lines of the open program, numbered from 1, in blocks of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vorlath {

// Every line read from the program file stays here until the next file is opened, so a
// program can run again after M2. The text lives in blocks of up to 1 MiB that are filled
// once and never moved (a line that does not fit in what is left of a block starts the
// next one; a longer line gets a block of its own), and each line costs a 4-byte end
// offset inside its block besides its text. A program of a million 17-byte lines costs
// about 21 MB, with no moment where an old and a new copy of the text are both resident
// (one growing buffer would double on the way and peak near twice that).
class ProgramLines {
public:
    // Line numbers are signed 32-bit; appends beyond this count are dropped.
    static constexpr int32_t kMaxLines = INT32_MAX - 1;

    ProgramLines() = default;
    ProgramLines(const ProgramLines&) = delete;
    ProgramLines& operator=(const ProgramLines&) = delete;

    void append(std::string_view line);
    void clear();  // also gives the memory back

    int32_t count() const { return count_; }
    bool contains(int32_t lineNumber) const { return lineNumber >= 1 && lineNumber <= count_; }

    // Line `lineNumber` (1-based). Precondition: contains(lineNumber). The view stays valid
    // until the next clear (appends never move text already stored).
    std::string_view line(int32_t lineNumber) const;

    // Bytes held for the text and the offsets (for tests and benchmarks).
    std::size_t bytesReserved() const;

private:
    static constexpr std::size_t kFirstBlockBytes = 4096;
    static constexpr std::size_t kLargestBlockBytes = std::size_t{1} << 20;

    struct Block {
        std::unique_ptr<char[]> text;
        std::size_t capacity = 0;
        int32_t firstLine = 0;       // number of the block's first line
        std::vector<uint32_t> ends;  // ends[i]: one past the last byte of its line i

        // Bytes of text filled so far: the end of the last line.
        std::size_t used() const { return ends.empty() ? 0 : ends.back(); }
    };

    void startBlock(std::size_t atLeast);

    std::vector<Block> blocks_;
    int32_t count_ = 0;
};

}  // namespace vorlath
