// Velocity profiles of ramped moves: per-axis limits turned into limits on the tick rate,
// and the trapezoid over a move's ticks. Pure arithmetic: no clock, no port. The speeds
// moves join at are the planner's (planner/look_ahead.h).
#pragma once

#include <cstdint>

#include "core/machine/machine_state.h"

namespace vorlath {

// Limits of one part of a move (its X/Y interpolation, or its Z steps) in ticks: a tick is
// one step of the part, whichever axis makes it. `on` is false when no axis of the part has
// an acceleration: the part then steps exactly as an unramped machine does.
//
// The rule for the X/Y interpolation: each tick steps X or Y, and runs of ticks on one axis
// occur (a shallow line steps X on most consecutive ticks), so an axis's local step rate can
// equal the tick rate. The tick rate is therefore held, at every point, within the limits of
// every moving axis taken as if it made every tick:
//   accel     = min over moving axes with a ramp of  accelMmPerS2 * pulsesPerMm
//   startRate = min over moving axes with a ramp of  startSpeedMmPerMin / 60 * pulsesPerMm
//   maxRate   = the step delay's rate, 1e6 / (2 * stepDelayUs)
// The exact rule would let each axis run at its share of the ticks (|dx| / (|dx| + |dy|)),
// ramping up to twice as fast on a diagonal; the conservative one costs that much ramp time
// on diagonals and nothing on lines along one axis.
struct RampLimits {
    bool on = false;
    double startRate = 0.0;  // ticks/s the part may start and end at without a ramp
    double accel = 0.0;      // ticks/s^2
    double maxRate = 0.0;    // ticks/s: the cruise rate
};

// Limits of the X/Y interpolation of a move of `dx`, `dy` steps, or of `dz` Z steps, at the
// step delay `stepDelayUs`. Off when the delay is not positive (no wait: as fast as the port
// goes, nothing to ramp to).
RampLimits xyRampLimits(const MachineState& state, int64_t dx, int64_t dy, int32_t stepDelayUs);
RampLimits zRampLimits(const MachineState& state, int64_t dz, int32_t stepDelayUs);
// Limits of a move of `axis` alone (a jog, a homing phase, the probe); off when no axis
// has a ramp or this one has none.
RampLimits axisRampLimits(const MachineState& state, AxisId axis, int32_t stepDelayUs);

// A trapezoidal profile over `ticks` ticks: from `entryRate` up at `accel` to at most
// `maxRate`, then down to `exitRate` at the end. The position is continuous: tick k (1-based)
// is due when the position reaches k. Entry and exit the acceleration cannot join are
// reconciled: an exit out of reach from the entry is lowered (or raised when the entry cannot
// slow down to it in the ticks), so exitRate() is the rate the profile really ends at.
//
// `startRate` (ticks/s; 0: none) is the rate a motor starts and stops at without a ramp. A
// profile that starts at it (from standstill, after a stop or a reversal) holds it for its
// first kStartHoldTicks ticks, and one that ends at it holds it for its last kEndHoldTicks,
// the ramp lying between: a motor at rest is taken to be at the start rate one interval
// before its first step (the gap from the part's start, or from the previous rising edge
// where the part continues one, is the first step's interval), so the first two intervals,
// and the last one into a stop, are exactly the start rate's, never shorter. Without the
// holds the first interval would cover the first tick of the ramp and come faster than the
// start rate, the second faster still.
class Trapezoid {
public:
    static constexpr int64_t kStartHoldTicks = 2;
    static constexpr int64_t kEndHoldTicks = 1;

    Trapezoid() = default;
    Trapezoid(int64_t ticks, double entryRate, double exitRate, double maxRate, double accel,
              double startRate = 0.0);

    // Seconds from the profile's start until the position reaches `position` (0..ticks).
    double timeAt(double position) const;
    // Ticks per second at `position`.
    double rateAt(double position) const;
    double totalTime() const { return timeAt(static_cast<double>(ticks_)); }
    double peakRate() const { return peak_; }
    double entryRate() const { return entry_; }
    double exitRate() const { return exit_; }
    int64_t ticks() const { return ticks_; }

private:
    double rampTimeAt(double s) const;  // within the ramp, s from its start
    double rampRateAt(double s) const;

    int64_t ticks_ = 0;
    double holdIn_ = 0.0, holdOut_ = 0.0;  // ticks held at the entry and exit rates
    double rampTicks_ = 0.0;               // ticks between the holds
    double entry_ = 0.0, exit_ = 0.0, peak_ = 0.0, accel_ = 0.0;
    double accelEnd_ = 0.0, decelStart_ = 0.0;  // ramp positions where cruising starts and ends
    double accelTime_ = 0.0, cruiseTime_ = 0.0, decelTime_ = 0.0;
};

// Whether a profile starting (or ending) at `rate` holds it, for a start rate `startRate`:
// the rate is positive and no more than the start rate (a rounding's difference aside).
inline bool holdsStartRate(double rate, double startRate) {
    return rate > 0.0 && rate <= startRate * (1.0 + 1e-9);
}

// X/Y ticks per millimetre of path of a move of `ex`, `ey` steps (|dx|, |dy|): the factor
// between path speeds and tick rates; 0 when the path has no length.
double xyTicksPerMm(int64_t ex, int64_t ey, float stepSizeX, float stepSizeY);

// Ticks needed to slow from `rate` to `targetRate` at `accel` (rounded up).
int64_t ticksToSlow(double rate, double targetRate, double accel);

}  // namespace vorlath
