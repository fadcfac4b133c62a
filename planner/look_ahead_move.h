// A move as the look-ahead sees it (its X/Y path, its limits in path speeds) and the speed
// two moves may join at.
#pragma once

#include <cstdint>

#include "core/machine/machine_state.h"
#include "core/ramps/ramp_profile.h"

namespace vorlath {

// One move's X/Y part, as the look-ahead sees it. Speeds here are along the path, in mm/s,
// so that moves of different tick lengths per millimetre join at one speed.
struct LookAheadMove {
    double lengthMm = 0.0;          // X/Y path length; 0: the move has no X/Y part
    double dirX = 0.0, dirY = 0.0;  // unit direction of the X/Y part
    double maxSpeed = 0.0;          // mm/s
    double startSpeed = 0.0;        // mm/s
    double accel = 0.0;             // mm/s^2
    double tickMm = 0.0;            // path per tick of the interpolation, mm
    double shareX = 0.0;            // the fraction of the ticks that step X
    double shareY = 0.0;            // and Y
    bool ramped = false;            // the X/Y part has limits on
    bool playX = false;             // X has backlash to take up at a reversal
    bool playY = false;             // and Y
    bool endsAtStart = false;       // a Z part follows (or nothing can follow): end at startSpeed
    double exitSpeed = 0.0;         // mm/s, planned by the look-ahead
};

// The look-ahead's view of a move of `dx`, `dy`, `dz` steps at the record's step delay,
// step sizes and ramps. A move with a Z part ends its X/Y part at the start speed.
LookAheadMove lookAheadMove(const MachineState& state, int64_t dx, int64_t dy, int64_t dz);
// The same for a caller that has the X/Y part's limits already
// (xyRampLimits(state, dx, dy, state.stepDelayUs)).
LookAheadMove lookAheadMove(const MachineState& state, int64_t dx, int64_t dy, int64_t dz,
                            const RampLimits& xyLimits);

// A move that makes steps: it has an X/Y path or a Z part. Moves without either are not
// planned; the plan runs through them.
inline bool hasMotion(const LookAheadMove& move) { return move.lengthMm > 0.0 || move.endsAtStart; }

// Whether the X/Y part of `in` runs on into `out` without a stop: both ramped, no Z part
// between them, and `out` has a path. Otherwise `in` ends at its start speed.
inline bool chainsInto(const LookAheadMove& in, const LookAheadMove& out) {
    return in.ramped && !in.endsAtStart && out.ramped && out.lengthMm > 0.0;
}

// The speed two moves join at, the least of:
//  - junction deviation: the tool may turn a corner at the speed whose centripetal
//    acceleration, on an arc that stays within `deviationMm` of the corner, equals the
//    acceleration: v^2 = accel * deviation * sin(theta/2) / (1 - sin(theta/2)), theta the
//    angle between the reversed incoming direction and the outgoing one (180 degrees:
//    straight on, no limit);
//  - curvature: v^2 = accel * chord / turn, the chord the shorter of the two moves and the
//    turn the angle between their directions in radians. On a circle of chords the turn is
//    chord / radius, so this is v^2 = accel * radius: the tool goes round within the
//    acceleration whatever the chords' length, where junction deviation alone limits each
//    corner but not their sum (short chords turn by little each and would run at the feed);
//  - a reversal of X or Y (its direction flips from one move to the next, however slightly
//    the path turns): the axis stops and starts again; so does an axis that starts from
//    rest or comes to rest here (a corner from X to Y). The interpolation steps an axis that
//    makes a share r of a move's ticks at most once in every max(1, 1/r - 2) ticks near the
//    move's ends, so around the turn that axis steps no faster than the tick rate divided
//    by that; the junction is at most the start speed times it, on each side. An axis that
//    makes a third of the ticks or more (a path that turns back on itself, a zigzag) stops
//    the path at the start speed; a minor axis that turns on a circle of chords steps too
//    rarely near its turn to limit the feed;
//  - an axis with backlash that starts or reverses here: its take-up pulses come first, at
//    the tick rate, so the path stops at the start speed;
// never less than the lower of the two start speeds (a motor starts and stops at that speed
// anyway), never more than either's maximum.
inline constexpr double kJunctionDeviationMm = 0.01;
double junctionSpeed(const LookAheadMove& in, const LookAheadMove& out);

}  // namespace vorlath
