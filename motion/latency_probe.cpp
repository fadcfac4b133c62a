// The latency probe's loop, its live counters and the summary.
#include "motion/latency_probe.h"

#include <algorithm>

#include "core/machine/step_delay.h"

namespace vorlath {

namespace {

int64_t ticksToNs(int64_t ticks, int64_t frequency) {
    return static_cast<int64_t>(static_cast<double>(ticks) * 1e9 / static_cast<double>(frequency));
}

// The upper edge (us) of the bin holding the sample of rank `rank` (1-based), capped at
// the max.
double percentileUs(const LatencyHistogram& bins, uint64_t rank, double maxUs) {
    uint64_t seen = 0;
    for (int b = 0; b < kLatencyBins; ++b) {
        seen += bins[b];
        if (seen >= rank) return std::min(static_cast<double>(b + 1), maxUs);
    }
    return maxUs;
}

}  // namespace

void LatencyMonitor::reset() {
    for (auto& bin : bins_) bin.store(0, std::memory_order_relaxed);
    samples_.store(0, std::memory_order_relaxed);
    maxNs_.store(0, std::memory_order_relaxed);
    elapsedNs_.store(0, std::memory_order_relaxed);
}

// One writer: plain load-then-store is enough, no read-modify-write on the bus.
void LatencyMonitor::record(int64_t lateNs, int64_t elapsedNs) {
    const int64_t us = lateNs / 1000;
    auto& bin =
        bins_[us >= kLatencyBins ? kLatencyBins : static_cast<int>(std::max<int64_t>(us, 0))];
    bin.store(bin.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (lateNs > maxNs_.load(std::memory_order_relaxed)) {
        maxNs_.store(lateNs, std::memory_order_relaxed);
    }
    elapsedNs_.store(elapsedNs, std::memory_order_relaxed);
    samples_.store(samples_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

LatencySnapshot LatencyMonitor::snapshot() const {
    LatencySnapshot s;
    s.maxNs = maxNs_.load(std::memory_order_relaxed);
    s.elapsedNs = elapsedNs_.load(std::memory_order_relaxed);
    // The sample count is the bins' sum, so the percentiles always see the same total.
    for (int b = 0; b < kLatencyBinCount; ++b) {
        s.bins[b] = bins_[b].load(std::memory_order_relaxed);
        s.samples += s.bins[b];
    }
    return s;
}

void runLatencyTest(MonotonicCounter& counter, const LatencyTestOptions& options,
                    LatencyMonitor& monitor, const std::function<bool()>& keepGoing) {
    const int64_t frequency = counter.frequency();
    const auto f = static_cast<double>(frequency);
    const int64_t period =
        std::max<int64_t>(1, static_cast<int64_t>(f / 1e6 * static_cast<double>(options.periodUs)));
    const int64_t start = counter.count();
    const int64_t end = start + static_cast<int64_t>(f * std::max(options.seconds, 0.0));
    int64_t now = start;
    while (now < end && keepGoing()) {
        const int64_t target = now + period;
        counter.spinUntil(target);
        now = counter.count();  // one read more (20 ns on the system clock) counts as late
        monitor.record(ticksToNs(now - target, frequency), ticksToNs(now - start, frequency));
    }
}

double safeStepRateHz(double maxUs, uint64_t samples) {
    if (samples == 0) return 0.0;
    const double halfPeriodUs = std::max(10.0 * maxUs, 1.0);
    return stepRateHz(halfPeriodUs);
}

LatencySummary summarize(const LatencySnapshot& snapshot) {
    LatencySummary summary;
    summary.seconds = static_cast<double>(snapshot.elapsedNs) / 1e9;
    summary.samples = snapshot.samples;
    summary.histogram = snapshot.bins;
    summary.maxUs = static_cast<double>(snapshot.maxNs) / 1000.0;
    if (snapshot.samples > 0) {
        // ceil(q * n) in whole numbers: a floating 0.999 * n can land just above an integer.
        const uint64_t n = snapshot.samples;
        summary.p999Us = percentileUs(snapshot.bins, (n * 999 + 999) / 1000, summary.maxUs);
        summary.p99Us = percentileUs(snapshot.bins, (n * 99 + 99) / 100, summary.maxUs);
    }
    summary.safeStepRateHz = safeStepRateHz(summary.maxUs, snapshot.samples);
    return summary;
}

}  // namespace vorlath
