// Trapezoids and tick-rate limits.
#include "core/ramps/ramp_profile.h"

#include <algorithm>
#include <cmath>

#include "core/machine/step_delay.h"

namespace vorlath {

namespace {

// Time to cover `distance` while the rate changes linearly with time from `from` to the
// rate reached at `accel`: 2d / (v0 + v1), which holds for accel 0 and never divides 0 by 0
// where the distance is 0.
double timeOver(double distance, double from, double accel) {
    if (distance <= 0.0) return 0.0;
    // The rate reached follows v1² = v0² + 2ad. For example, from 100 ticks/s at 1000 ticks/s²
    // over 5 ticks it reaches 141.4, taking 10 / 241.4 ≈ 0.041 s.
    const double to = std::sqrt(from * from + 2.0 * accel * distance);
    return 2.0 * distance / (from + to);
}

// Folds one moving axis's ramp into the part's limits.
void addAxis(RampLimits& limits, const MachineState& state, int axis) {
    const AxisRamp& ramp = state.settings.ramps.axis[axis];
    const double pulses = state.settings.axis[axis].pulsesPerMm;
    // An axis with no acceleration, or with pulses that are zero, negative or NaN, adds nothing,
    // so `on` stays false when no moving axis qualifies.
    if (ramp.accelMmPerS2 <= 0 || !(pulses > 0.0)) return;
    // Converts millimetres to ticks. For example, 500 mm/s² at 80 pulses/mm is 40000 ticks/s², and
    // 600 mm/min is 800 ticks/s. A negative start speed counts as 0.
    const double accel = ramp.accelMmPerS2 * pulses;
    const double start = std::max(0, ramp.startSpeedMmPerMin) / 60.0 * pulses;
    // The first qualifying axis seeds the limits, and each later one can only lower them.
    if (!limits.on) {
        limits.on = true;
        limits.accel = accel;
        limits.startRate = start;
    } else {
        limits.accel = std::min(limits.accel, accel);
        limits.startRate = std::min(limits.startRate, start);
    }
}

RampLimits finish(RampLimits limits, int32_t stepDelayUs) {
    // A non-positive delay turns the limits off even when axes have ramps.
    if (stepDelayUs <= 0) return {};
    limits.maxRate = stepRateHz(stepDelayUs);
    // Caps the start rate so that a hold never runs faster than the cruise rate.
    limits.startRate = std::min(limits.startRate, limits.maxRate);
    return limits;
}

}  // namespace

RampLimits xyRampLimits(const MachineState& state, int64_t dx, int64_t dy, int32_t stepDelayUs) {
    RampLimits limits;
    if (dx != 0) addAxis(limits, state, index(AxisId::X));
    if (dy != 0) addAxis(limits, state, index(AxisId::Y));
    return finish(limits, stepDelayUs);
}

RampLimits zRampLimits(const MachineState& state, int64_t dz, int32_t stepDelayUs) {
    RampLimits limits;
    if (dz != 0) addAxis(limits, state, index(AxisId::Z));
    return finish(limits, stepDelayUs);
}

RampLimits axisRampLimits(const MachineState& state, AxisId axis, int32_t stepDelayUs) {
    if (!state.settings.ramps.anyOn()) return {};
    switch (axis) {
        case AxisId::Z:
            // A count of 1 only marks this axis as moving. Any axis other than Z or X is treated
            // as Y.
            return zRampLimits(state, 1, stepDelayUs);
        case AxisId::X:
            return xyRampLimits(state, 1, 0, stepDelayUs);
        default:
            return xyRampLimits(state, 0, 1, stepDelayUs);
    }
}

Trapezoid::Trapezoid(int64_t ticks, double entryRate, double exitRate, double maxRate, double accel,
                     double startRate)
    : ticks_(std::max<int64_t>(ticks, 0)), accel_(std::max(accel, 0.0)) {
    const double total = static_cast<double>(ticks_);
    entry_ = std::max(entryRate, 0.0);
    exit_ = std::max(exitRate, 0.0);
    // A hold needs a positive rate at or below the start rate. The entry hold takes at most 2
    // ticks, and the exit hold takes only what is left, so a 2-tick move has no ramp.
    if (holdsStartRate(entry_, startRate)) {
        holdIn_ = std::min(static_cast<double>(kStartHoldTicks), total);
    }
    if (holdsStartRate(exit_, startRate)) {
        holdOut_ = std::min(static_cast<double>(kEndHoldTicks), total - holdIn_);
    }
    const double n = total - holdIn_ - holdOut_;
    rampTicks_ = n;
    // Reconcile the ends: the exit lies within what the acceleration joins to the entry.
    exit_ = std::min(exit_, std::sqrt(entry_ * entry_ + 2.0 * accel_ * n));
    const double slowestExitSqr = entry_ * entry_ - 2.0 * accel_ * n;
    // An entry that cannot slow to the exit within n ticks raises the exit. For example, entry
    // 1000, accel 10000 and n 10 give an exit of at least 894.4.
    if (slowestExitSqr > 0.0) exit_ = std::max(exit_, std::sqrt(slowestExitSqr));
    if (!(exit_ > 0.0)) holdOut_ = 0.0;  // nothing to hold: the ramp ends at rest
    const double ceiling = std::max({maxRate, entry_, exit_});
    // Where acceleration from the entry meets deceleration to the exit.
    const double meet = std::sqrt((2.0 * accel_ * n + entry_ * entry_ + exit_ * exit_) / 2.0);
    // Keeping the peak at or above both ends means a maxRate below the entry never cuts into it.
    peak_ = std::max({std::min(ceiling, meet), entry_, exit_});
    if (accel_ > 0.0) {
        accelEnd_ = std::clamp((peak_ * peak_ - entry_ * entry_) / (2.0 * accel_), 0.0, n);
        // Clamping to at least accelEnd_ keeps the cruise length non-negative.
        decelStart_ =
            std::clamp(n - (peak_ * peak_ - exit_ * exit_) / (2.0 * accel_), accelEnd_, n);
    } else {
        // With no acceleration, the whole ramp cruises at the peak, which is then the larger end
        // rate.
        accelEnd_ = 0.0;
        decelStart_ = n;
    }
    accelTime_ = timeOver(accelEnd_, entry_, accel_);
    cruiseTime_ = peak_ > 0.0 ? (decelStart_ - accelEnd_) / peak_ : 0.0;
    decelTime_ = timeOver(n - decelStart_, exit_, accel_);
}

double Trapezoid::rampTimeAt(double s) const {
    if (s <= accelEnd_) return timeOver(s, entry_, accel_);
    if (s <= decelStart_) return accelTime_ + (peak_ > 0.0 ? (s - accelEnd_) / peak_ : 0.0);
    // Decelerating: the time left to the end, counted back from the exit.
    const double total = accelTime_ + cruiseTime_ + decelTime_;
    // The remaining distance is covered from the exit backwards, which makes deceleration mirror
    // acceleration.
    return total - timeOver(rampTicks_ - s, exit_, accel_);
}

double Trapezoid::rampRateAt(double s) const {
    // The rate follows v² = v0² + 2as on each slope.
    if (s <= accelEnd_) return std::sqrt(entry_ * entry_ + 2.0 * accel_ * s);
    if (s <= decelStart_) return peak_;
    return std::sqrt(exit_ * exit_ + 2.0 * accel_ * (rampTicks_ - s));
}

double Trapezoid::timeAt(double position) const {
    const double s = std::clamp(position, 0.0, static_cast<double>(ticks_));
    // The holds exist only at a positive rate.
    if (s <= holdIn_) return holdIn_ > 0.0 ? s / entry_ : 0.0;
    const double held = holdIn_ > 0.0 ? holdIn_ / entry_ : 0.0;
    const double r = s - holdIn_;
    if (r <= rampTicks_) return held + rampTimeAt(r);
    return held + accelTime_ + cruiseTime_ + decelTime_ + (r - rampTicks_) / exit_;
}

double Trapezoid::rateAt(double position) const {
    const double s = std::clamp(position, 0.0, static_cast<double>(ticks_));
    // The strict comparison hands the boundary point to the ramp, whose starting rate equals the
    // entry rate.
    if (s < holdIn_) return entry_;
    const double r = s - holdIn_;
    if (r > rampTicks_) return exit_;
    return rampRateAt(r);
}

double xyTicksPerMm(int64_t ex, int64_t ey, float stepSizeX, float stepSizeY) {
    const double x = static_cast<double>(ex) * static_cast<double>(stepSizeX);
    const double y = static_cast<double>(ey) * static_cast<double>(stepSizeY);
    const double length = std::sqrt(x * x + y * y);
    // For example, ex 300 and ey 400 at 0.01 mm give a 5 mm path, so (300 + 400) / 5 = 140
    // ticks/mm.
    return length > 0.0 ? (static_cast<double>(ex) + static_cast<double>(ey)) / length : 0.0;
}

int64_t ticksToSlow(double rate, double targetRate, double accel) {
    if (rate <= targetRate || !(accel > 0.0)) return 0;
    // For example, slowing from 1000 to 200 at 10000 ticks/s² gives 960000 / 20000 = 48 ticks.
    return static_cast<int64_t>(std::ceil((rate * rate - targetRate * targetRate) / (2.0 * accel)));
}

}  // namespace vorlath
