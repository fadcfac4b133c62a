// The waits of ramped steps: each step of a part (the X/Y interpolation or Z) on an absolute
// schedule from the part's start, never closer to the previous edge than the profile allows,
// ramping again from the start speed after a stall.
#pragma once

#include <cstdint>

#include "core/machine.h"
#include "core/ramp_profile.h"

namespace vorlath {

// Step k (1-based) of a plan rises at t(k) of the trapezoid (the position reaches k), so the
// planned interval between rising edges k-1 and k is t(k) - t(k-1); the step line goes low
// half an interval before. Every wait is until an absolute count (the plan's origin plus the
// planned time), so rounding never adds up; after a delay, the next rising edge still waits
// a whole planned interval after the previous one (and the low phase half of one), so two
// rising edges are never closer than the profile's interval at that point. A part lasts
// t(N) plus half its last interval.
//
// Stall rule: a motor coasts through a gap of about one interval; when the step about to be
// made comes more than two of the current intervals after the previous rising edge, and the
// current rate is above the start rate, the motor is taken to have stopped: the rest of the
// part is planned afresh from the start rate (a re-plan, counted in the timing figures).
class RampPacer {
public:
    // `previousRise`: the counter at the last rising edge of the part this one continues
    // without a stop (the previous move's X/Y part at a junction), or -1. The plan then
    // starts at that edge, so a junction costs no time and keeps the interval guard.
    RampPacer(Machine& machine, const RampLimits& limits, int64_t ticks, double entryRate,
              double exitRate, int64_t previousRise = -1);

    // Before each step: false when the step is not to be made because a slow-to-stop request
    // has brought the part to the start rate (the part ends Held). Also turns the run's Stop
    // into a plan that ends at the start rate.
    bool mayStep();
    // The two waits of the step sequence.
    void low();
    void high();

    bool held() const { return held_; }
    int64_t lastRise() const { return lastRise_; }
    // The rate the part ended at (ticks/s), as planned for its last tick.
    double exitRate() const { return plan_.rateAt(static_cast<double>(plan_.ticks())); }

private:
    void replan(int64_t originCount, double entryRate, double exitRate);
    int64_t countAt(double planPosition) const;           // counter value of a plan position
    double secondsBetween(double from, double to) const;  // planned time between positions

    Machine& machine_;
    RampLimits limits_;
    int64_t ticks_;           // the part's ticks
    int64_t done_ = 0;        // ticks completed
    double frequency_;        // counts per second
    Trapezoid plan_;          // the plan of the ticks from planStart_ on
    int64_t planStart_ = 0;   // tick index where plan_ begins
    int64_t origin_ = 0;      // counter value at plan_'s start
    int64_t lowAt_ = 0;       // when this tick's step line went low
    int64_t lastRise_ = -1;   // the previous rising edge; -1 before the first
    int64_t stopAfter_ = -1;  // slow-to-stop: the tick count the part ends at
    bool stopPlanned_ = false;
    bool held_ = false;
};

}  // namespace vorlath
