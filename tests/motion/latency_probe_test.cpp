// The latency test on a scripted counter: the lateness it records, its histogram, the
// percentiles and the safe step rate.
#include "motion/latency_probe.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlath {
namespace {

constexpr int64_t kPeriodNs = 100000;  // the test's 100 us period, in 1 ns ticks

// Nanosecond ticks read from a script: for each wake-up, one read short of its target (the
// spin must go on), one `late` ns past it (the spin ends) and the same again (the reading
// that is recorded). Reading beyond the script fails.
class ScriptedCounter final : public MonotonicCounter {
public:
    explicit ScriptedCounter(const std::vector<int64_t>& latenessNs) {
        reads_.push_back(0);  // the start
        int64_t t = 0;
        for (int64_t late : latenessNs) {
            reads_.push_back(t + kPeriodNs - 1);
            t += kPeriodNs + late;
            reads_.push_back(t);
            reads_.push_back(t);
        }
    }
    int64_t frequency() override { return 1000000000; }
    int64_t count() override {
        if (next_ >= reads_.size()) {
            ADD_FAILURE() << "read past the script";
            return reads_.back();
        }
        return reads_[next_++];
    }
    bool allRead() const { return next_ == reads_.size(); }
    int64_t last() const { return reads_.back(); }

private:
    std::vector<int64_t> reads_;
    std::size_t next_ = 0;
};

// Runs the script to its end: the test's time ends between the last two wake-ups.
LatencySummary runScript(const std::vector<int64_t>& latenessNs) {
    ScriptedCounter counter(latenessNs);
    LatencyMonitor monitor;
    const double seconds = static_cast<double>(counter.last() - kPeriodNs / 2) / 1e9;
    runLatencyTest(counter, {seconds, 100}, monitor, [] { return true; });
    EXPECT_TRUE(counter.allRead());
    return summarize(monitor.snapshot());
}

TEST(LatencyTest, RecordsEachWakeUpsLatenessInOneMicrosecondBins) {
    const LatencySummary s = runScript({0, 500, 1500, 2999, 99999, 100000, 250000});
    EXPECT_EQ(s.samples, 7u);
    LatencyHistogram expected{};
    expected[0] = 2;
    expected[1] = 1;
    expected[2] = 1;
    expected[99] = 1;
    expected[100] = 2;
    EXPECT_EQ(s.histogram, expected);
    EXPECT_DOUBLE_EQ(s.maxUs, 250.0);
    EXPECT_NEAR(s.seconds, (7 * kPeriodNs + 454998) / 1e9, 1e-12);  // to the last wake-up
}

// 1000 wake-ups: 990 at 2.5 us, 9 at 40.2 us, one at 77.7 us. p99 is the 990th sample's
// bin [2,3), p99.9 the 999th's [40,41); the max is exact.
TEST(LatencyTest, PercentilesAndTheSafeStepRate) {
    std::vector<int64_t> lateness(990, 2500);
    lateness.insert(lateness.end(), 9, 40200);
    lateness.push_back(77700);
    const LatencySummary s = runScript(lateness);
    EXPECT_EQ(s.samples, 1000u);
    EXPECT_DOUBLE_EQ(s.p99Us, 3.0);
    EXPECT_DOUBLE_EQ(s.p999Us, 41.0);
    EXPECT_DOUBLE_EQ(s.maxUs, 77.7);
    // Half-period 10 x 77.7 us = 777 us: 1e6 / 1554 steps per second.
    EXPECT_NEAR(s.safeStepRateHz, 1e6 / 1554.0, 1e-9);
}

TEST(LatencyTest, PercentilesNeverExceedTheMax) {
    const LatencySummary small = runScript({200, 300, 400});  // all in bin 0
    EXPECT_DOUBLE_EQ(small.maxUs, 0.4);
    EXPECT_DOUBLE_EQ(small.p99Us, 0.4);
    EXPECT_DOUBLE_EQ(small.p999Us, 0.4);
    const LatencySummary overflow = runScript({1000, 180000});  // the top one overflows
    EXPECT_DOUBLE_EQ(overflow.p99Us, 180.0);
}

TEST(LatencyTest, EndsWhenAskedBetweenRounds) {
    ScriptedCounter counter({1000, 2000, 3000, 4000});
    LatencyMonitor monitor;
    int rounds = 0;
    runLatencyTest(counter, {60.0, 100}, monitor, [&] { return ++rounds <= 2; });
    EXPECT_EQ(monitor.snapshot().samples, 2u);
    EXPECT_EQ(monitor.snapshot().maxNs, 2000);
}

TEST(LatencyTest, SafeStepRateKeepsPhasesWithinTenPercent) {
    const struct {
        double maxUs;
        uint64_t samples;
        double rateHz;
    } cases[] = {
        {10.0, 5, 5000.0},                    // h = 100 us
        {2.5, 5, 20000.0},                    // h = 25 us
        {0.05, 5, 500000.0},                  // h would be 0.5 us: the 1 us floor
        {0.0, 5, 500000.0},  {10.0, 0, 0.0},  // nothing measured
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(safeStepRateHz(c.maxUs, c.samples), c.rateHz) << c.maxUs;
    }
}

TEST(LatencyTest, EmptySnapshotSummarisesToZeros) {
    const LatencySummary s = summarize(LatencySnapshot{});
    EXPECT_EQ(s.samples, 0u);
    EXPECT_EQ(s.maxUs, 0.0);
    EXPECT_EQ(s.p99Us, 0.0);
    EXPECT_EQ(s.safeStepRateHz, 0.0);
}

}  // namespace
}  // namespace vorlath
