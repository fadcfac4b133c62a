// The axis shuttle test: N back-and-forth moves of one axis at a chosen speed and
// acceleration, ending where it started, so an operator can find a machine's limits with a
// dial indicator (a lost step shows as the needle not coming back to zero).
#pragma once

#include <atomic>
#include <cstdint>

#include "core/machine/machine.h"

namespace vorlath {

struct ShuttleTest {
    AxisId axis = AxisId::X;
    double lengthMm = 10.0;       // each move, positive (away from the start, then back)
    int32_t speedMmPerMin = 600;  // the axis's real speed (its own pulses per mm)
    int32_t accelMmPerS2 = 100;   // 0: no ramp
    int32_t cycles = 10;
};

struct ShuttleResult {
    int32_t cyclesDone = 0;
    int64_t stepsMade = 0;
    bool backAtStart = true;  // false when stopped part of the way
};

// Runs on the motion thread. The axis ramps at the test's acceleration from its configured
// start speed; the other axes do not move. Every field of the record the moves use (program
// points, scale, step delay, ramps) is put back afterwards; only the position reflects what
// the motor did. Ends between moves when `stop` or abortRequested is set.
ShuttleResult runShuttle(Machine& machine, const ShuttleTest& test, const std::atomic<bool>& stop);

}  // namespace vorlath
