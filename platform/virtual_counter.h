// A counter that time never passes on by itself: the clock of dry runs and tests.
#pragma once

#include <cstdint>

#include "core/machine/monotonic_counter.h"

namespace vorlath {

// Ticks are microseconds (frequency 1e6). Nothing advances the count but spinUntil, which
// jumps straight to its target: a busy wait of d microseconds takes no wall time and adds
// exactly d to the count, so the count is the nominal time of everything run so far.
class VirtualCounter final : public MonotonicCounter {
public:
    static constexpr int64_t kFrequency = 1000000;

    int64_t frequency() override { return kFrequency; }
    int64_t count() override { return now_; }
    void spinUntil(int64_t targetCount) override {
        if (targetCount > now_) now_ = targetCount;
    }

private:
    int64_t now_ = 0;
};

}  // namespace vorlath
