// Manual motion: jogging by a chosen distance, keyboard jogging, return to origin.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/machine/machine.h"
#include "core/machine/move.h"

namespace vorlath {

// jogDistance (mm, stored as float) for a text of the jog-distance box: toNumber narrowed to
// float. A non-numeric text gives 0, which jogs nothing.
float jogDistanceFromText(std::string_view text);

enum class JogResult {
    Done,          // n >= 1 steps were made
    NoSteps,       // n <= 0, an unusable axis (step size not > 0) or a direction other than +-1
    RefusedBusy,   // a keyboard poll while a jog runs: nothing asked for, nothing moved
    RefusedRange,  // the count is NaN, infinite or not below 2^31 (int32); nothing moved
    Aborted,       // abortRequested was set before or during the jog
};

// Steps `axis` n times toward `direction` (+1 or -1), n = trunc(jogDistance / stepSizeMm[axis])
// in double precision; a quotient that misses a whole number only by the rounding of the two
// floats (1 / 0.001 = 999.99995) counts as that number, so a 1 mm jog at 1000 steps per mm
// makes 1000 steps, not 999. Changes `position` only; start and target keep their values,
// so a jog shifts the work origin. Checks abortRequested before every step. One call per jog
// button click. With a ramp on the axis the jog ramps like a move of that axis alone: from
// and to its start speed (the first two intervals and the last at it), at its acceleration,
// toward the step delay's rate.
JogResult jogAxis(Machine& machine, AxisId axis, int direction, float jogDistance);

// Whether a jog of `axis` ramps: the axis is usable and has a ramp.
bool jogRamps(const MachineState& state, AxisId axis);

// A held-key jog of an axis with a ramp: from its start speed up at its acceleration toward
// the step delay's rate for as long as `held` reads true (read before every step, after the
// first: a tap makes one step), then at once down to the start speed along the ramp, as
// far as the speed reached needs (v^2 / 2a) and no further: nothing is queued behind the
// key. An immediate stop ends it at the next step, a limit switch as any motion. NoSteps
// without a ramp on the axis (the caller jogs by the distance then).
JogResult jogWhileHeld(Machine& machine, AxisId axis, int direction, const std::atomic<bool>& held);

// The keyboard as the poll sees it: whether a key is held down right now, by key code.
// The platform's KeyState implements it; tests use a fake.
class HeldKeys {
public:
    virtual ~HeldKeys() = default;
    virtual bool isHeld(int32_t keyCode) const = 0;
};

// Keyboard jog codes, polled in this order: Up, Down, Left, Right, Page Up, Page Down.
struct KeyboardJogKey {
    int32_t keyCode;
    AxisId axis;
    int direction;
};
inline constexpr std::array<KeyboardJogKey, 6> kKeyboardJogTable = {{
    {136, AxisId::Y, +1},
    {137, AxisId::Y, -1},
    {134, AxisId::X, -1},
    {135, AxisId::X, +1},
    {154, AxisId::Z, +1},
    {155, AxisId::Z, -1},
}};

// Period of the keyboard timer once the first poll has run.
inline constexpr int32_t kKeyboardPollPeriodMs = 10;

struct KeyboardPollResult {
    int32_t keyCode = 0;                 // the held key that was acted on; 0 when none was
    JogResult jog = JogResult::NoSteps;  // what its jog did; NoSteps when no jog was asked for
};

// One keyboard poll, run on every tick of the keyboard timer and on every new key press:
//   1. setTimerPeriodMs(kKeyboardPollPeriodMs), always, even when nothing else happens;
//   2. if the keyboard-control switch is not ticked, return;
//   3. if `jogBusy` (a jog is running or asked for), return RefusedBusy with keyCode 0,
//      keys not even read;
//   4. at the first key of kKeyboardJogTable that is held, ask `jog` for its action and
//      return what it answered.
// At most one jog per poll, and none while one runs: a key held through a long jog adds no
// jog behind it, and a key released mid-jog adds none after.
KeyboardPollResult pollKeyboardJog(const HeldKeys& keys, bool keyboardControlTicked, bool jogBusy,
                                   const std::function<JogResult(const KeyboardJogKey&)>& jog,
                                   const std::function<void(int32_t periodMs)>& setTimerPeriodMs);

// Moves from the point the readouts show back to (0, 0, 0):
//   start = (readoutsMm[X] / scale, readoutsMm[Y] / scale, readoutsMm[Z]), Z unscaled;
//   target = (0, 0, 0); executeMove.
// `readoutsMm` are the readouts' values as shown, rounded to their four decimals.
// With the tool below Z 0 (the Z start < 0) that move would take X/Y home first with the
// tool still in the work: then Z goes up to 0 alone first, and X/Y follow. At Z >= 0 the
// order is that of any move (X/Y, then Z). Either way the tool ends at (0, 0, 0) and start
// and target are left as one move would leave them.
// A scale within 1e-7 of 0 (or not finite) gives RefusedRange and changes nothing:
// every X/Y coordinate then maps to step 0, so no X/Y start can be recovered from the
// readouts, and a Z-only return would look like a completed one. Start values that do not fit
// a float, or a move that executeMove refuses as out of range, also leave start and target
// as they were.
MoveResult returnToOrigin(Machine& machine, const std::array<double, kAxisCount>& readoutsMm);

// Shows 0 (the text "0.0000") in all three readouts. Nothing else changes: the next step of an axis
// shows its counter-based position again, and return to origin from these values moves nothing.
void zeroReadouts(StepDisplay& display);

}  // namespace vorlath
