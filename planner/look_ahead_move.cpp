// Path speeds from tick-rate limits, and the junction-deviation rule.
#include "planner/look_ahead_move.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlath {

LookAheadMove lookAheadMove(const MachineState& state, int64_t dx, int64_t dy, int64_t dz) {
    return lookAheadMove(state, dx, dy, dz, xyRampLimits(state, dx, dy, state.stepDelayUs));
}

LookAheadMove lookAheadMove(const MachineState& state, int64_t dx, int64_t dy, int64_t dz,
                            const RampLimits& limits) {
    LookAheadMove move;
    move.endsAtStart = dz != 0;
    const double x = static_cast<double>(dx) * state.stepSizeMm[index(AxisId::X)];
    const double y = static_cast<double>(dy) * state.stepSizeMm[index(AxisId::Y)];
    const double length = std::sqrt(x * x + y * y);
    if (!(length > 0.0) || !std::isfinite(length)) return move;
    move.lengthMm = length;
    move.dirX = x / length;
    move.dirY = y / length;
    if (!limits.on) return move;
    // Tick rates to path speeds: a tick is length / (|dx| + |dy|) mm of path.
    const double mmPerTick =
        length / (std::fabs(static_cast<double>(dx)) + std::fabs(static_cast<double>(dy)));
    move.ramped = true;
    move.maxSpeed = limits.maxRate * mmPerTick;
    move.startSpeed = limits.startRate * mmPerTick;
    move.accel = limits.accel * mmPerTick;
    move.tickMm = mmPerTick;
    const double ticks = std::fabs(static_cast<double>(dx)) + std::fabs(static_cast<double>(dy));
    move.shareX = std::fabs(static_cast<double>(dx)) / ticks;
    move.shareY = std::fabs(static_cast<double>(dy)) / ticks;
    move.playX = state.settings.backlash.mm[index(AxisId::X)] > 0.0f;
    move.playY = state.settings.backlash.mm[index(AxisId::Y)] > 0.0f;
    return move;
}

namespace {

// The most the path may run at, on `side` of a junction where an axis that makes `share` of
// its ticks reverses (see junctionSpeed).
double reversalSpeed(const LookAheadMove& side, double share) {
    if (!(share > 0.0)) return std::numeric_limits<double>::infinity();
    return side.startSpeed * std::max(1.0, 1.0 / share - 2.0);
}

}  // namespace

double junctionSpeed(const LookAheadMove& in, const LookAheadMove& out) {
    const double ceiling = std::min(in.maxSpeed, out.maxSpeed);
    const double floor = std::min({in.startSpeed, out.startSpeed, ceiling});
    const double cosTheta = -(in.dirX * out.dirX + in.dirY * out.dirY);
    double speed = std::numeric_limits<double>::infinity();
    if (cosTheta > 0.999999) {
        speed = 0.0;  // a reversal
    } else if (cosTheta > -0.999999) {
        const double sinHalf = std::sqrt(0.5 * (1.0 - cosTheta));
        const double accel = std::min(in.accel, out.accel);
        speed = std::sqrt(accel * kJunctionDeviationMm * sinHalf / (1.0 - sinHalf));
        const double turn = std::acos(std::clamp(-cosTheta, -1.0, 1.0));
        if (turn > 0.0) {
            const double chord = std::min(in.lengthMm, out.lengthMm);
            speed = std::min(speed, std::sqrt(accel * chord / turn));
        }
    }
    // An axis that reverses, or that starts or stops here (it moves on one side only).
    if (in.dirX * out.dirX <= 0.0) {
        speed = std::min({speed, reversalSpeed(in, in.shareX), reversalSpeed(out, out.shareX)});
    }
    if (in.dirY * out.dirY <= 0.0) {
        speed = std::min({speed, reversalSpeed(in, in.shareY), reversalSpeed(out, out.shareY)});
    }
    // An axis with play that starts or reverses here may take it up first: those pulses
    // come at the tick rate whatever the axis's share, so the path stops.
    if ((out.playX && out.dirX != 0.0 && in.dirX * out.dirX <= 0.0) ||
        (out.playY && out.dirY != 0.0 && in.dirY * out.dirY <= 0.0)) {
        speed = 0.0;
    }
    return std::clamp(speed, floor, ceiling);
}

}  // namespace vorlath
