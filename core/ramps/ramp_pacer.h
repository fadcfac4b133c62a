// The waits of ramped steps: each step of a part (the X/Y interpolation or Z) on an absolute
// schedule from the part's start, never closer to the previous edge than the profile allows,
// ramping again from the start speed after a stall.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"
#include "core/ramps/ramp_profile.h"

namespace vorlath {

// Step k (1-based) of a plan rises at R(k) = origin + ceil(t(k) * frequency), t the
// trapezoid's time of position k; the planned interval is R(k) - R(k-1), and the step line
// goes low half an interval (rounded down) before the edge. Every wait is until an absolute
// count, so rounding never adds up. After a delay, the next rising edge still waits a whole
// planned interval after the previous one (and the low phase half of one), one count of
// rounding aside: two rising edges are never closer than the profile allows at that point,
// and the rest of the plan moves later by the delay. A part ends half its last interval
// after its last edge.
//
// Stall rule: a motor keeps its field while its steps are less than one full step late; when
// the step about to be made comes more than RampSettings::coastIntervals() of the current
// intervals after the previous rising edge (two with full steps, nine with 8 microsteps;
// at a junction, counted from the gap the plan makes there, which the previous part's last
// high phase may lengthen), and the current rate is above the start rate, the motor is
// taken to have stopped: the rest of the part is planned afresh from the start rate (a
// re-plan, counted in the timing figures).

// Whole counts from a plan's start to its k-th rising edge: ceil(t(k) * frequency).
int64_t riseCounts(const Trapezoid& plan, int64_t k, double frequency);

// The plan of a part of `ticks` ticks; entry and exit below the start rate are raised to it.
Trapezoid rampPlan(const RampLimits& limits, int64_t ticks, double entryRate, double exitRate);

// What a part takes on a clock that is never late, in counts: from its origin to its last
// rising edge, and the half interval after that edge (the last high phase; it runs into the
// next part's low phase where that part continues this one). `previousInterval`: the last
// interval of the part this one continues at a junction, or -1 (then the part starts at
// its origin). The sum over a run is the stepping dry run's time, which the program check
// computes this way.
struct PartCounts {
    int64_t shift = 0;  // counts the junction's high phase delays the first edge by
    int64_t toLastRise = 0;
    int64_t trailing = 0;
    int64_t lastInterval = 0;
};
PartCounts partCounts(const Trapezoid& plan, double frequency, int64_t previousInterval);

// Where the tick rate rises steeply across a junction (the first interval less than two
// thirds of the previous one), the first edge of the continuing part waits this many counts
// after its planned time, so that its low phase keeps a quarter of its interval.
int64_t junctionShift(int64_t previousInterval, int64_t firstInterval);

class RampPacer {
public:
    // `previousRise`: the counter at the last rising edge of the part this one continues
    // without a stop (the previous move's X/Y part at a junction), or -1. The plan then
    // starts at that edge, so a junction costs no time and keeps the interval guard.
    RampPacer(Machine& machine, const RampLimits& limits, int64_t ticks, double entryRate,
              double exitRate, int64_t previousRise = -1, int64_t previousInterval = -1);

    // Before each step: false when the step is not to be made because a slow-to-stop request
    // has brought the part to the start rate (the part ends Held). Also turns the run's Stop
    // into a plan that ends at the start rate.
    bool mayStep();
    // The two waits of the step sequence.
    void low();
    void high();

    bool held() const { return held_; }
    int64_t lastRise() const { return lastRise_; }
    int64_t lastInterval() const { return interval_; }
    double peakRate() const { return plan_.peakRate(); }
    // The rate the part ends at (ticks/s), as planned.
    double exitRate() const { return plan_.exitRate(); }

private:
    void replan(int64_t originCount, double entryRate, double exitRate);
    int64_t riseAt(int64_t planTick) const;  // counter value of a plan tick's rising edge
    int64_t countsToUs(int64_t counts) const;
    // The gap the plan makes before this step's rising edge of `interval`: the interval, and
    // for the first step of a part that continues another, the gap from that part's last
    // edge (which the junction's high and low phases may make longer). A step is late by
    // what comes on top of it.
    int64_t plannedGap(int64_t interval) const;

    Machine& machine_;
    RampLimits limits_;
    int64_t ticks_;            // the part's ticks
    int64_t done_ = 0;         // ticks completed
    double frequency_;         // counts per second
    Trapezoid plan_;           // the plan of the ticks from planStart_ on
    int64_t planStart_ = 0;    // tick index where plan_ begins
    int64_t origin_ = 0;       // counter value at plan_'s start
    int64_t plannedRise_ = 0;  // this step's rising edge as planned before any delay
    int64_t interval_ = 0;     // this step's planned interval from the previous edge, counts
    int64_t lastRise_ = -1;    // the previous rising edge; -1 before the first
    int64_t stopAfter_ = -1;   // slow-to-stop: the tick count the part ends at
    bool stopPlanned_ = false;
    int64_t coast_ = 2;           // intervals a gap may last before the motor has stalled
    bool stalledAtRise_ = false;  // the last edge came later than the motor coasts
    int64_t stallLate_ = 0;       // how late that edge was, counts
    bool afterReplan_ = false;    // this step is the first of a fresh plan after a stall
    bool held_ = false;
    int64_t firstGap_ = 0;  // continuing a part: its last rising edge to this one's first
};

}  // namespace vorlath
