// Blocks of text plus 4-byte end offsets: small per-line overhead for very long programs.
#include "gcode/program_lines.h"

#include <algorithm>
#include <cstring>

namespace vorlath {

void ProgramLines::startBlock(std::size_t atLeast) {
    // Blocks double from 4 KiB to 1 MiB, so a short program stays small.
    std::size_t capacity = blocks_.empty()
                               ? kFirstBlockBytes
                               : std::min(blocks_.back().capacity * 2, kLargestBlockBytes);
    capacity = std::max(capacity, atLeast);
    if (!blocks_.empty()) blocks_.back().ends.shrink_to_fit();
    Block block;
    block.text = std::make_unique_for_overwrite<char[]>(capacity);
    block.capacity = capacity;
    block.firstLine = count_ + 1;
    blocks_.push_back(std::move(block));
}

void ProgramLines::append(std::string_view line) {
    if (count_ >= kMaxLines) return;
    // Offsets inside a block are 32-bit: a line of 4 GiB or more is cut there.
    const std::size_t length = std::min<std::size_t>(line.size(), UINT32_MAX);
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used() < length) {
        startBlock(length);
    }
    Block& block = blocks_.back();
    const std::size_t start = block.used();
    if (length > 0) std::memcpy(block.text.get() + start, line.data(), length);
    block.ends.push_back(static_cast<uint32_t>(start + length));
    ++count_;
}

void ProgramLines::clear() {
    std::vector<Block>().swap(blocks_);
    count_ = 0;
}

std::string_view ProgramLines::line(int32_t lineNumber) const {
    // The last block whose first line is at or before lineNumber holds it.
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), lineNumber,
        [](int32_t number, const Block& block) { return number < block.firstLine; });
    const Block& block = *(after - 1);
    const auto i = static_cast<std::size_t>(lineNumber - block.firstLine);
    const std::size_t begin = i == 0 ? 0 : block.ends[i - 1];
    return {block.text.get() + begin, block.ends[i] - begin};
}

std::size_t ProgramLines::bytesReserved() const {
    std::size_t bytes = blocks_.capacity() * sizeof(Block);
    for (const Block& block : blocks_) {
        bytes += block.capacity + block.ends.capacity() * sizeof(uint32_t);
    }
    return bytes;
}

}  // namespace vorlath
