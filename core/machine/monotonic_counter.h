// A monotonic 64-bit tick counter with a known frequency: the time base of step pulses.
#pragma once

#include <cstdint>

namespace vorlath {

class MonotonicCounter {
public:
    virtual ~MonotonicCounter() = default;
    virtual int64_t frequency() = 0;  // ticks per second
    virtual int64_t count() = 0;      // current tick count

    // Spins until count() >= targetCount, no sleep, no yield. A virtual clock overrides
    // this to jump straight to the target, so dry runs take no wall time.
    virtual void spinUntil(int64_t targetCount) {
        while (count() < targetCount) {
        }
    }
};

}  // namespace vorlath
