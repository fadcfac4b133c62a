// A virtual clock that a test can stop at a chosen wait, to act while a motion is under way.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/machine/monotonic_counter.h"

namespace vorlath::test {

// Ticks are microseconds and time passes only in spinUntil, as on VirtualCounter. After
// holdAtWait(n), the n-th wait from then on blocks the stepping thread (before its time
// passes) until release(): the motion stands inside a step, and what the test does
// meanwhile reaches it at the next step boundary, exactly as it would on a real machine.
// Every step has two waits (low phase, high phase).
class GatedCounter final : public MonotonicCounter {
public:
    int64_t frequency() override { return 1000000; }
    int64_t count() override { return now_.load(std::memory_order_relaxed); }
    void spinUntil(int64_t target) override {
        {
            std::unique_lock lock(mutex_);
            if (armed_ && --waitsLeft_ == 0) {
                held_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return !armed_; });
                held_ = false;
            }
        }
        if (target > now_.load(std::memory_order_relaxed)) now_.store(target);
    }

    void holdAtWait(int64_t n) {
        std::lock_guard lock(mutex_);
        armed_ = true;
        waitsLeft_ = n;
    }
    // True once the stepping thread stands at the chosen wait (false after 10 s).
    bool waitUntilHeld() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return held_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        armed_ = false;
        changed_.notify_all();
    }

private:
    std::atomic<int64_t> now_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool held_ = false;
    int64_t waitsLeft_ = 0;
};

}  // namespace vorlath::test
