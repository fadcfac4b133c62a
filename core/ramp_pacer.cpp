// Absolute step times from the plan, the minimum-interval guard and the stall rule.
#include "core/ramp_pacer.h"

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
    worstLateUs = std::max(worstLateUs, lateUs);
    if (lateUs > 1000) ++pausesOverMs;
}

RampPacer::RampPacer(Machine& machine, const RampLimits& limits, int64_t ticks, double entryRate,
                     double exitRate, int64_t previousRise)
    : machine_(machine),
      limits_(limits),
      ticks_(ticks),
      frequency_(static_cast<double>(machine.counter.frequency())) {
    lastRise_ = previousRise;
    replan(previousRise >= 0 ? previousRise : machine.counter.count(),
           std::max(entryRate, limits.startRate), std::max(exitRate, limits.startRate));
}

void RampPacer::replan(int64_t originCount, double entryRate, double exitRate) {
    planStart_ = done_;
    origin_ = originCount;
    plan_ = Trapezoid(ticks_ - done_, entryRate, exitRate, limits_.maxRate, limits_.accel);
}

int64_t RampPacer::countAt(double planPosition) const {
    // The nanosecond allowance keeps a time that sums to a whole count on it.
    return origin_ +
           static_cast<int64_t>(std::ceil(plan_.timeAt(planPosition) * frequency_ - 1e-3));
}

bool RampPacer::mayStep() {
    const double position = static_cast<double>(done_ - planStart_);
    const bool slow = machine_.ramp.slowToStop.load(std::memory_order_relaxed);
    const bool stop = machine_.state.stopRequested != 0;
    if ((slow || stop) && !stopPlanned_) {
        stopPlanned_ = true;
        // Slow down from the rate the motor runs at now, along the rest of the part.
        const double rate = plan_.rateAt(position);
        const int64_t need = ticksToSlow(rate, limits_.startRate, limits_.accel);
        const int64_t left = ticks_ - done_;
        const int64_t origin =
            origin_ + static_cast<int64_t>(std::ceil(plan_.timeAt(position) * frequency_));
        if (slow && need < left) {
            stopAfter_ = done_ + need;
            ticks_ = stopAfter_;  // the plan covers only the ticks down to the start rate
        }
        replan(origin, rate, limits_.startRate);
    }
    if (stopAfter_ >= 0 && done_ >= stopAfter_) {
        held_ = true;
        return false;
    }
    return true;
}

double RampPacer::secondsBetween(double from, double to) const {
    return plan_.timeAt(to) - plan_.timeAt(from);
}

void RampPacer::low() {
    lowAt_ = machine_.counter.count();
    double k = static_cast<double>(done_ - planStart_);
    double interval = secondsBetween(k, k + 1.0) * frequency_;
    if (lastRise_ >= 0 && plan_.rateAt(k) > limits_.startRate * (1.0 + 1e-9)) {
        // The rising edge cannot come before half an interval from now: if that is beyond
        // two intervals from the previous edge, the motor has stopped meanwhile.
        const double gap = static_cast<double>(lowAt_ - lastRise_) + interval / 2.0;
        if (gap > 2.0 * interval) {
            TimingHealth& health = machine_.ramp.health;
            ++health.replans;
            const double late = static_cast<double>(lowAt_) + interval / 2.0 -
                                (static_cast<double>(origin_) + plan_.timeAt(k + 1.0) * frequency_);
            health.notePause(static_cast<int64_t>(late / frequency_ * 1e6));
            const double exit = std::max(plan_.exitRate(), limits_.startRate);
            replan(lowAt_, limits_.startRate, exit);
            // The first step of the new plan rises half its interval from now.
            origin_ -= static_cast<int64_t>(std::ceil(plan_.timeAt(1.0) * frequency_ / 2.0));
            k = 0.0;
            interval = secondsBetween(0.0, 1.0) * frequency_;
        }
    }
    int64_t due = countAt(k + 1.0);
    due = std::max(due, lowAt_ + static_cast<int64_t>(std::floor(interval / 2.0)));
    if (lastRise_ >= 0) due = std::max(due, lastRise_ + static_cast<int64_t>(std::floor(interval)));
    machine_.counter.spinUntil(due);
}

void RampPacer::high() {
    const int64_t rise = machine_.counter.count();
    const double k = static_cast<double>(done_ - planStart_);
    const double interval = secondsBetween(k, k + 1.0) * frequency_;
    TimingHealth& health = machine_.ramp.health;
    const double planned = static_cast<double>(origin_) + plan_.timeAt(k + 1.0) * frequency_;
    health.record(static_cast<int64_t>((static_cast<double>(rise) - planned) / frequency_ * 1e6));
    if (lastRise_ >= 0 && static_cast<double>(rise - lastRise_) < interval - 1.0) {
        ++health.minIntervalViolations;
    }
    lastRise_ = rise;
    // The high phase lasts half the next interval (the last step's: half its own).
    const bool last = done_ + 1 >= ticks_;
    const double next = last ? interval : secondsBetween(k + 1.0, k + 2.0) * frequency_;
    const double end =
        static_cast<double>(origin_) + plan_.timeAt(k + 1.0) * frequency_ + next / 2.0;
    const int64_t due = std::max(static_cast<int64_t>(std::ceil(end)),
                                 rise + static_cast<int64_t>(std::floor(next / 2.0)));
    machine_.counter.spinUntil(due);
    ++done_;
}

}  // namespace vorlath
