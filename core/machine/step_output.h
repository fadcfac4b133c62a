// One step of one axis on the port: direction level, low phase, rising edge, high phase.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vorlath {

// Busy-waits `us` microseconds: reads the counter's frequency and count afresh, then spins
// until count >= truncate(f / 1e6 * us + c0). Zero or negative waits return at once.
void delayMicroseconds(MonotonicCounter& counter, int64_t us);

// Bit number of a DB-25 data pin: pin 2 is D0 ... pin 9 is D7; other pins give bits that
// the port backends ignore (pins within 2 of INT32_MIN give -1: pin - 2 would overflow).
constexpr int32_t bitOfPin(int32_t pin) { return pin < INT32_MIN + 2 ? -1 : pin - 2; }

// The direction level for a step of `axis` toward `direction` (+1 or -1): true drives the
// line high. X has the opposite sense to Y and Z; only invert == 1 inverts.
bool directionLevel(AxisId axis, int direction, int32_t invert);

// Two waits of the step delay, read when each starts (a handler may have changed it): the
// waits of an unramped step.
struct EqualStepWaits {
    Machine& machine;
    void low() { delayMicroseconds(machine.counter, machine.state.stepDelayUs); }
    void high() { delayMicroseconds(machine.counter, machine.state.stepDelayUs); }
};

//        dir set   step low          step high (the step)
//  step ‾‾‾‾‾‾‾‾‾‾‾|_____delay_____|‾‾‾‾‾delay‾‾‾‾‾
//                  ^ plot / slider   ^ readout (+ sprite for Z)
// With an input monitor, it first reads the switches and may refuse the step (nothing
// written). Then: position += direction; pump events; direction level; ClrPortBit(step); delay;
// plot or slider; NotPortBit(step); delay; readout; sprite (Z only).
void stepAxis(Machine& machine, AxisId axis, int direction);

}  // namespace vorlath
