// The latency probe: how late a busy-waiting thread wakes against its target, and the
// highest step rate that lateness allows.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "core/machine/monotonic_counter.h"

namespace vorlath {

// Histogram bins: [0,1) us ... [99,100) us, then one bin for 100 us and more.
inline constexpr int kLatencyBins = 100;
inline constexpr int kLatencyBinCount = kLatencyBins + 1;
using LatencyHistogram = std::array<uint64_t, kLatencyBinCount>;

// A consistent-enough copy of the running test for display or a report.
struct LatencySnapshot {
    uint64_t samples = 0;   // wake-ups measured
    int64_t maxNs = 0;      // the latest wake-up
    int64_t elapsedNs = 0;  // time since the test began
    LatencyHistogram bins{};
};

// The test's results as the operator reads them.
struct LatencySummary {
    double seconds = 0.0;
    uint64_t samples = 0;
    double maxUs = 0.0;
    double p999Us = 0.0;
    double p99Us = 0.0;
    double safeStepRateHz = 0.0;
    LatencyHistogram histogram{};
};

// Live results: written by the one thread that runs the test, read by any other (the
// window, at frame rate) without a lock. Each word is atomic; a reader may see a sample in
// one counter and not yet in another, which a display does not mind. record() makes no
// system call and never allocates.
class LatencyMonitor {
public:
    void reset();
    void record(int64_t lateNs, int64_t elapsedNs);
    LatencySnapshot snapshot() const;
    bool running() const { return running_.load(std::memory_order_acquire); }
    void setRunning(bool running) { running_.store(running, std::memory_order_release); }

private:
    std::array<std::atomic<uint64_t>, kLatencyBinCount> bins_{};
    std::atomic<uint64_t> samples_{0};
    std::atomic<int64_t> maxNs_{0};
    std::atomic<int64_t> elapsedNs_{0};
    std::atomic<bool> running_{false};
};

struct LatencyTestOptions {
    double seconds = 60.0;   // how long to measure
    int64_t periodUs = 100;  // each wake-up is targeted this far after the previous one
};

// Busy-waits on `counter` for `options.seconds`: each round targets the previous wake-up
// plus the period, spins with spinUntil (count() only: no sleep, no yield; a virtual clock
// jumps) and records a fresh count() - target. Ends early when `keepGoing` returns false (it is
// asked once per round, outside the measured spin). Runs on the calling thread.
void runLatencyTest(MonotonicCounter& counter, const LatencyTestOptions& options,
                    LatencyMonitor& monitor, const std::function<bool()>& keepGoing);

// A step's phase stays within 10% of nominal when the worst lateness is at most a tenth of
// the half-period h: maxLatency <= 0.1 * h, so h >= 10 * max and the rate is 1e6 / (2 * h)
// steps per second (max in us). The half-period cannot be below 1 us (the settings hold
// whole microseconds), which caps the rate at 500 kHz; no samples give 0 (unknown).
double safeStepRateHz(double maxUs, uint64_t samples);

// max, p99.9 and p99 from a snapshot. The percentiles come from the 1 us bins: the upper
// edge of the bin that holds the sample of rank ceil(q * samples), never above the max
// (the max itself when that sample is in the overflow bin).
LatencySummary summarize(const LatencySnapshot& snapshot);

}  // namespace vorlath
