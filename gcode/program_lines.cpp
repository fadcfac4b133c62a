// One buffer plus end offsets: small per-line overhead for very long programs.
#include "gcode/program_lines.h"

namespace vorlath {

void ProgramLines::append(std::string_view line) {
    if (count() >= kMaxLines) return;
    text_.append(line);
    ends_.push_back(text_.size());
}

void ProgramLines::clear() {
    std::string().swap(text_);
    std::vector<std::size_t>().swap(ends_);
}

std::string_view ProgramLines::line(int32_t lineNumber) const {
    const auto i = static_cast<std::size_t>(lineNumber - 1);
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

}  // namespace vorlath
