// The system's monotonic clock as the step timing counter (nanosecond ticks).
#pragma once

#include "core/machine/monotonic_counter.h"

namespace vorlath {

// CLOCK_MONOTONIC through the vDSO: about 20 ns a read, frequency 1e9.
class SystemMonotonicCounter final : public MonotonicCounter {
public:
    int64_t frequency() override { return 1000000000; }
    int64_t count() override;
};

}  // namespace vorlath
