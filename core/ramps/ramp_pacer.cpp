// Absolute step times from the plan, the minimum-interval guard and the stall rule.
#include "core/ramps/ramp_pacer.h"

#include <algorithm>
#include <cmath>

namespace vorlath {

void TimingHealth::record(int64_t lateUs) {
    const int64_t late = std::max<int64_t>(lateUs, 0);
    int bucket = 0;
    for (int64_t limit = 10; bucket < kBuckets - 1 && late >= limit; limit *= 10) ++bucket;
    ++lateness[static_cast<std::size_t>(bucket)];
    ++steps;
    worstLateUs = std::max(worstLateUs, late);
    if (late > 1000) ++pausesOverMs;
}

void TimingHealth::notePause(int64_t lateUs) {
    shortestStallUs = replans <= 1 ? lateUs : std::min(shortestStallUs, lateUs);
    worstLateUs = std::max(worstLateUs, lateUs);
    if (lateUs > 1000) ++pausesOverMs;
}

int64_t riseCounts(const Trapezoid& plan, int64_t k, double frequency) {
    if (k <= 0) return 0;
    // The allowance keeps a time that sums to a whole count on it despite rounding.
    const double counts = plan.timeAt(static_cast<double>(k)) * frequency - 1e-6;
    // std::ceil without the library call it costs in the step loop: truncation, then one up
    // for a positive fraction; the same value for every count within the int64 range.
    if (!(std::fabs(counts) < 0x1p62)) return static_cast<int64_t>(std::ceil(counts));
    auto whole = static_cast<int64_t>(counts);
    if (static_cast<double>(whole) < counts) ++whole;
    return whole;
}

Trapezoid rampPlan(const RampLimits& limits, int64_t ticks, double entryRate, double exitRate) {
    return Trapezoid(ticks, std::max(entryRate, limits.startRate),
                     std::max(exitRate, limits.startRate), limits.maxRate, limits.accel,
                     limits.startRate);
}

int64_t junctionShift(int64_t previousInterval, int64_t firstInterval) {
    // The previous part's last high phase (half its interval) runs into this part's first
    // low phase, which lasts at least a quarter of the first interval less one count.
    const int64_t lowAt = (previousInterval + 1) / 2;
    return std::max<int64_t>(0, lowAt + firstInterval / 4 - 1 - firstInterval);
}

PartCounts partCounts(const Trapezoid& plan, double frequency, int64_t previousInterval) {
    PartCounts counts;
    const int64_t n = plan.ticks();
    if (n <= 0) return counts;
    const int64_t first = riseCounts(plan, 1, frequency);
    if (previousInterval >= 0) counts.shift = junctionShift(previousInterval, first);
    const int64_t last = riseCounts(plan, n, frequency);
    counts.lastInterval = last - riseCounts(plan, n - 1, frequency);
    counts.toLastRise = counts.shift + last;
    counts.trailing = (counts.lastInterval + 1) / 2;
    return counts;
}

RampPacer::RampPacer(Machine& machine, const RampLimits& limits, int64_t ticks, double entryRate,
                     double exitRate, int64_t previousRise, int64_t previousInterval)
    : machine_(machine),
      limits_(limits),
      ticks_(ticks),
      frequency_(static_cast<double>(machine.counter.frequency())),
      coast_(machine.state.settings.ramps.coastIntervals()) {
    lastRise_ = previousRise;
    planStart_ = 0;
    origin_ = previousRise >= 0 ? previousRise : machine.counter.count();
    plan_ = rampPlan(limits, ticks, entryRate, exitRate);
    if (previousRise >= 0 && previousInterval >= 0) {
        origin_ += junctionShift(previousInterval, riseCounts(plan_, 1, frequency_));
    }
    if (previousRise >= 0) firstGap_ = riseAt(1) - previousRise;
}

int64_t RampPacer::plannedGap(int64_t interval) const {
    return done_ == 0 ? std::max(interval, firstGap_) : interval;
}

void RampPacer::replan(int64_t originCount, double entryRate, double exitRate) {
    planStart_ = done_;
    origin_ = originCount;
    plan_ = Trapezoid(ticks_ - done_, entryRate, exitRate, limits_.maxRate, limits_.accel,
                      limits_.startRate);
}

int64_t RampPacer::riseAt(int64_t planTick) const {
    return origin_ + riseCounts(plan_, planTick, frequency_);
}

bool RampPacer::mayStep() {
    const int64_t j = done_ - planStart_;
    const bool slow = machine_.ramp.slowToStop.load(std::memory_order_relaxed);
    const bool stop = machine_.state.stopRequested != 0;
    if ((slow || stop) && !stopPlanned_) {
        stopPlanned_ = true;
        // Slow down from the rate the motor runs at now, along the rest of the part.
        const double rate = plan_.rateAt(static_cast<double>(j));
        // The ramp down and the last interval, held at the start rate.
        const int64_t need =
            ticksToSlow(rate, limits_.startRate, limits_.accel) +
            (limits_.startRate > 0.0 && rate > limits_.startRate ? Trapezoid::kEndHoldTicks : 0);
        const int64_t left = ticks_ - done_;
        if (slow && need < left) {
            stopAfter_ = done_ + need;
            ticks_ = stopAfter_;  // the plan covers only the ticks down to the start rate
            replan(riseAt(j), rate, limits_.startRate);
        } else if (plan_.exitRate() > limits_.startRate) {
            replan(riseAt(j), rate, limits_.startRate);
        }  // else the plan ends at the start rate already
    }
    if (stopAfter_ >= 0 && done_ >= stopAfter_) {
        held_ = true;
        return false;
    }
    return true;
}

void RampPacer::low() {
    const int64_t lowAt = machine_.counter.count();
    int64_t j = done_ - planStart_;
    bool replanned = false;
    int64_t rise = riseAt(j + 1);
    int64_t interval = rise - riseAt(j);
    if (lastRise_ >= 0 && plan_.rateAt(static_cast<double>(j)) > limits_.startRate * (1.0 + 1e-9)) {
        // The rising edge cannot come before half an interval from now: if that is beyond
        // what the motor coasts from the previous edge, it has stopped meanwhile. So has it
        // when the previous edge itself came that late after the one before.
        const int64_t gap = lowAt - lastRise_ + interval / 2;
        if (gap - plannedGap(interval) > (coast_ - 1) * interval || stalledAtRise_) {
            TimingHealth& health = machine_.ramp.health;
            ++health.replans;
            health.notePause(countsToUs(stalledAtRise_ ? stallLate_ : lowAt + interval / 2 - rise));
            replan(lowAt, limits_.startRate, std::max(plan_.exitRate(), limits_.startRate));
            // The first step of the new plan rises half its interval from now.
            origin_ -= (riseCounts(plan_, 1, frequency_) + 1) / 2;
            j = 0;
            replanned = true;
            rise = riseAt(1);
            interval = rise - riseAt(0);
        }
    }
    stalledAtRise_ = false;
    afterReplan_ = replanned;
    // Never closer than the profile allows (one count of rounding aside): after a delay the
    // rest of the plan moves later with this step, so the following intervals keep theirs.
    // A late previous edge moves this one's planned time; a delay since then makes it late.
    plannedRise_ = lastRise_ >= 0 ? std::max(rise, lastRise_ + interval - 1) : rise;
    // The low phase lasts half the interval; the first one of a part that continues another
    // a quarter, since the previous part's last high phase (half its own, longer interval
    // where the rate rises) already took the rest: a longer low phase would hold the edge
    // back and bunch the steps after it.
    const int64_t minLow = done_ == 0 && firstGap_ > 0 ? interval / 4 : interval / 2;
    const int64_t due = std::max(plannedRise_, lowAt + minLow - 1);
    origin_ += due - rise;
    interval_ = interval;
    machine_.counter.spinUntil(due);
}

void RampPacer::high() {
    const int64_t rise = machine_.counter.count();
    TimingHealth& health = machine_.ramp.health;
    health.record(countsToUs(rise - plannedRise_));
    if (machine_.ramp.latenessLog != nullptr) machine_.ramp.latenessLog->add(rise - plannedRise_);
    if (lastRise_ >= 0 && rise - lastRise_ < interval_ - 1) ++health.minIntervalViolations;
    // This edge came later than the motor coasts: the next step starts a fresh ramp.
    if (lastRise_ >= 0 && !afterReplan_ &&
        rise - lastRise_ - plannedGap(interval_) > (coast_ - 1) * interval_ &&
        plan_.rateAt(static_cast<double>(done_ - planStart_)) > limits_.startRate * (1.0 + 1e-9)) {
        stalledAtRise_ = true;
        stallLate_ = rise - plannedRise_;
    }
    lastRise_ = rise;
    // The high phase lasts half the next interval (the last step's: half its own).
    const int64_t j = done_ - planStart_;
    const int64_t planned = riseAt(j + 1);
    const bool last = done_ + 1 >= ticks_;
    const int64_t next = last ? interval_ : riseAt(j + 2) - planned;
    const int64_t half = (next + 1) / 2;
    machine_.counter.spinUntil(std::max(planned + half, rise + half - 1));
    ++done_;
}

int64_t RampPacer::countsToUs(int64_t counts) const {
    return static_cast<int64_t>(static_cast<double>(counts) / frequency_ * 1e6);
}

}  // namespace vorlath
