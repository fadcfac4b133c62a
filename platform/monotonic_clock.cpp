// SystemMonotonicCounter: clock_gettime(CLOCK_MONOTONIC) in nanoseconds.
#include "platform/monotonic_clock.h"

#include <ctime>

namespace vorlath {

int64_t SystemMonotonicCounter::count() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace vorlath
