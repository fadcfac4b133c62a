// LineTimeTable: adding with thinning, and the time before a line.
#include "check/line_time_table.h"

#include <algorithm>
#include <iterator>

namespace vorlath {

void LineTimeTable::add(int32_t line, int64_t elapsedUs) {
    if (!entries_.empty() && line < entries_.back().first + stride_) {
        if (entries_.back().first == line) entries_.back().second = elapsedUs;
        return;
    }
    entries_.emplace_back(line, elapsedUs);
    if (entries_.size() <= kMaxEntries) return;
    stride_ *= 2;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); i += 2) entries_[kept++] = entries_[i];
    entries_.resize(kept);
}

int64_t LineTimeTable::before(int32_t line) const {
    // The last entry of a line before `line`: its time includes everything up to there.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), line,
                               [](const auto& e, int32_t l) { return e.first < l; });
    return it == entries_.begin() ? 0 : std::prev(it)->second;
}

}  // namespace vorlath
