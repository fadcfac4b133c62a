// Trapezoids, tick-rate limits and look-ahead over junctions.
#include "core/ramp_profile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/step_delay.h"

namespace vorlath {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Time to cover `distance` while the rate changes linearly with time from `from` to the
// rate reached at `accel`: 2d / (v0 + v1), which holds for accel 0 and never divides 0 by 0
// where the distance is 0.
double timeOver(double distance, double from, double accel) {
    if (distance <= 0.0) return 0.0;
    const double to = std::sqrt(from * from + 2.0 * accel * distance);
    return 2.0 * distance / (from + to);
}

// Folds one moving axis's ramp into the part's limits.
void addAxis(RampLimits& limits, const MachineState& state, int axis) {
    const AxisRamp& ramp = state.settings.ramps.axis[axis];
    const double pulses = state.settings.axis[axis].pulsesPerMm;
    if (ramp.accelMmPerS2 <= 0 || !(pulses > 0.0)) return;
    const double accel = ramp.accelMmPerS2 * pulses;
    const double start = std::max(0, ramp.startSpeedMmPerMin) / 60.0 * pulses;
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
    if (stepDelayUs <= 0) return {};
    limits.maxRate = stepRateHz(stepDelayUs);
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

Trapezoid::Trapezoid(int64_t ticks, double entryRate, double exitRate, double maxRate, double accel)
    : ticks_(std::max<int64_t>(ticks, 0)), accel_(std::max(accel, 0.0)) {
    const double n = static_cast<double>(ticks_);
    entry_ = std::max(entryRate, 0.0);
    exit_ = std::max(exitRate, 0.0);
    // Reconcile the ends: the exit lies within what the acceleration joins to the entry.
    exit_ = std::min(exit_, std::sqrt(entry_ * entry_ + 2.0 * accel_ * n));
    exit_ = std::max(exit_, std::sqrt(std::max(0.0, entry_ * entry_ - 2.0 * accel_ * n)));
    const double ceiling = std::max({maxRate, entry_, exit_});
    // Where acceleration from the entry meets deceleration to the exit.
    const double meet = std::sqrt((2.0 * accel_ * n + entry_ * entry_ + exit_ * exit_) / 2.0);
    peak_ = std::max({std::min(ceiling, meet), entry_, exit_});
    if (accel_ > 0.0) {
        accelEnd_ = std::clamp((peak_ * peak_ - entry_ * entry_) / (2.0 * accel_), 0.0, n);
        decelStart_ =
            std::clamp(n - (peak_ * peak_ - exit_ * exit_) / (2.0 * accel_), accelEnd_, n);
    } else {
        accelEnd_ = 0.0;
        decelStart_ = n;
    }
    accelTime_ = timeOver(accelEnd_, entry_, accel_);
    cruiseTime_ = peak_ > 0.0 ? (decelStart_ - accelEnd_) / peak_ : 0.0;
}

double Trapezoid::timeAt(double position) const {
    const double n = static_cast<double>(ticks_);
    const double s = std::clamp(position, 0.0, n);
    if (s <= accelEnd_) return timeOver(s, entry_, accel_);
    if (s <= decelStart_) return accelTime_ + (peak_ > 0.0 ? (s - accelEnd_) / peak_ : 0.0);
    // Decelerating: the time left to the end, counted back from the exit.
    const double total = accelTime_ + cruiseTime_ + timeOver(n - decelStart_, exit_, accel_);
    return total - timeOver(n - s, exit_, accel_);
}

double Trapezoid::rateAt(double position) const {
    const double n = static_cast<double>(ticks_);
    const double s = std::clamp(position, 0.0, n);
    if (s <= accelEnd_) return std::sqrt(entry_ * entry_ + 2.0 * accel_ * s);
    if (s <= decelStart_) return peak_;
    return std::sqrt(exit_ * exit_ + 2.0 * accel_ * (n - s));
}

double xyTicksPerMm(int64_t ex, int64_t ey, float stepSizeX, float stepSizeY) {
    const double x = static_cast<double>(ex) * static_cast<double>(stepSizeX);
    const double y = static_cast<double>(ey) * static_cast<double>(stepSizeY);
    const double length = std::sqrt(x * x + y * y);
    return length > 0.0 ? (static_cast<double>(ex) + static_cast<double>(ey)) / length : 0.0;
}

int64_t ticksToSlow(double rate, double targetRate, double accel) {
    if (rate <= targetRate || !(accel > 0.0)) return 0;
    return static_cast<int64_t>(std::ceil((rate * rate - targetRate * targetRate) / (2.0 * accel)));
}

LookAheadMove lookAheadMove(const MachineState& state, int64_t dx, int64_t dy, int64_t dz) {
    LookAheadMove move;
    move.endsAtStart = dz != 0;
    const double x = static_cast<double>(dx) * state.stepSizeMm[index(AxisId::X)];
    const double y = static_cast<double>(dy) * state.stepSizeMm[index(AxisId::Y)];
    const double length = std::sqrt(x * x + y * y);
    if (!(length > 0.0) || !std::isfinite(length)) return move;
    move.lengthMm = length;
    move.dirX = x / length;
    move.dirY = y / length;
    const RampLimits limits = xyRampLimits(state, dx, dy, state.stepDelayUs);
    if (!limits.on) return move;
    // Tick rates to path speeds: a tick is length / (|dx| + |dy|) mm of path.
    const double mmPerTick =
        length / (std::fabs(static_cast<double>(dx)) + std::fabs(static_cast<double>(dy)));
    move.ramped = true;
    move.maxSpeed = limits.maxRate * mmPerTick;
    move.startSpeed = limits.startRate * mmPerTick;
    move.accel = limits.accel * mmPerTick;
    return move;
}

double junctionSpeed(const LookAheadMove& in, const LookAheadMove& out) {
    const double ceiling = std::min(in.maxSpeed, out.maxSpeed);
    const double floor = std::min({in.startSpeed, out.startSpeed, ceiling});
    const double cosTheta = -(in.dirX * out.dirX + in.dirY * out.dirY);
    double speed = kInfinity;
    if (cosTheta > 0.999999) {
        speed = 0.0;  // a reversal
    } else if (cosTheta > -0.999999) {
        const double sinHalf = std::sqrt(0.5 * (1.0 - cosTheta));
        const double accel = std::min(in.accel, out.accel);
        speed = std::sqrt(accel * kJunctionDeviationMm * sinHalf / (1.0 - sinHalf));
    }
    return std::clamp(speed, floor, ceiling);
}

void planLookAhead(std::span<LookAheadMove> moves, double entrySpeed) {
    if (moves.empty()) return;
    // Backward: the most each move may leave at so that everything after it can still slow
    // down to its start speed where the chain ends.
    for (std::size_t i = moves.size(); i-- > 0;) {
        LookAheadMove& m = moves[i];
        const bool chained = i + 1 < moves.size() && m.ramped && !m.endsAtStart &&
                             moves[i + 1].ramped && moves[i + 1].lengthMm > 0.0;
        if (!chained) {
            m.exitSpeed = m.startSpeed;
            continue;
        }
        const LookAheadMove& next = moves[i + 1];
        const double reachable =
            std::sqrt(next.exitSpeed * next.exitSpeed + 2.0 * next.accel * next.lengthMm);
        m.exitSpeed = std::min(junctionSpeed(m, next), reachable);
    }
    // Forward: from the entry, each exit is cut to what its move can accelerate to.
    double entry = entrySpeed;
    for (LookAheadMove& m : moves) {
        if (m.ramped) {
            entry = std::max(entry, m.startSpeed);  // a motor jumps to its start speed anyway
            m.exitSpeed =
                std::min(m.exitSpeed, std::sqrt(entry * entry + 2.0 * m.accel * m.lengthMm));
        }
        entry = m.exitSpeed;
    }
}

}  // namespace vorlath
