// Machining time up to each line of a checked program, in bounded memory: what a run's
// remaining time is read from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vorlath {

// Machining time up to the end of each line, kept at most every `stride` lines: when the
// table outgrows its bound the stride doubles and every other entry goes. So a run's
// remaining time is known to within `stride` lines of any program length.
class LineTimeTable {
public:
    static constexpr std::size_t kMaxEntries = 4096;
    void add(int32_t line, int64_t elapsedUs);
    // Machining time of the lines before `line` (as far as the table tells).
    int64_t before(int32_t line) const;
    bool exact() const { return stride_ == 1; }

private:
    std::vector<std::pair<int32_t, int64_t>> entries_;
    int32_t stride_ = 1;
};

}  // namespace vorlath
