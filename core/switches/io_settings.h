// The machine's switches and output: what each status-register input means, how homing and
// the Z touch-off move, and which data pin switches the spindle or laser.
#pragma once

#include <cstdint>

namespace vorlath {

// The five inputs of the status register, by DB-25 pin, in the order of every input table
// and bit mask below: bit 0 is pin 10 ... bit 4 is pin 15.
inline constexpr int kInputPinCount = 5;
inline constexpr int32_t kInputPins[kInputPinCount] = {10, 11, 12, 13, 15};

// What an input is wired to. A pin may be both home and limit switch of one axis (five
// inputs are few; the switch at the home end then also guards that end).
enum class InputRole : uint8_t {
    None,
    EStop,
    LimitX,
    LimitY,
    LimitZ,
    HomeX,
    HomeY,
    HomeZ,
    HomeLimitX,
    HomeLimitY,
    HomeLimitZ,
    Probe,
};
inline constexpr int kInputRoleCount = 12;

struct InputPinSettings {
    InputRole role = InputRole::None;
    bool invert = false;  // false: active while the pin is high at the connector
    bool operator==(const InputPinSettings&) const = default;
};

// Homing: per axis, search toward the switch, back off until it opens, approach again
// slowly and latch; every phase bounded by the axis's maximum travel.
struct HomingSettings {
    int32_t searchMmPerMin = 500;  // the axis's real speed, mm/min
    int32_t latchMmPerMin = 25;
    float backOffMm = 1.0f;  // further away once the switch has opened, before the latch
    // The axes in order by their letters ("ZXY": Z first, then X, then Y); an axis not named
    // is not homed.
    char order[4] = {'Z', 'X', 'Y', '\0'};
    int8_t towardSwitch[3] = {-1, -1, +1};            // direction of the switch per axis: +1 or -1
    float homeOffsetMm[3] = {0.0f, 0.0f, 0.0f};       // the position set at the latch point
    float maxTravelMm[3] = {300.0f, 300.0f, 100.0f};  // longest distance of any one phase
    bool operator==(const HomingSettings&) const = default;
};

// The Z touch-off: Z down toward a plate of known thickness until the probe input shows
// contact, then up by the retract.
struct ProbeSettings {
    int32_t probeMmPerMin = 50;  // configured speed of the first probe
    int32_t secondMmPerMin = 0;  // a second, slower probe after backing off; 0: none
    float travelMm = 20.0f;      // furthest Z goes down looking for the plate
    float plateThicknessMm = 0.0f;
    float retractMm = 2.0f;  // lift after contact (and the back-off before a second probe)
    bool operator==(const ProbeSettings&) const = default;
};

struct IoSettings {
    InputPinSettings inputs[kInputPinCount]{};
    HomingSettings homing{};
    ProbeSettings probe{};
    int32_t outputPin = 0;  // DB-25 data pin (2..9) of the spindle/laser relay; 0: none
    bool operator==(const IoSettings&) const = default;
};

// The input with `role`, as an index into kInputPins; -1 when no pin has it.
int inputWithRole(const IoSettings& io, InputRole role);
// The input that is `axis`'s home switch (HomeA or HomeLimitA), or its limit switch (LimitA
// or HomeLimitA); -1 when none. `axis` is 0..2.
int homeInputOf(const IoSettings& io, int axis);
int limitInputOf(const IoSettings& io, int axis);
// Whether any input has a role (when none has, the port's status is never read).
bool anyInputAssigned(const IoSettings& io);
// Whether `pin` can carry the output: a data pin 2..9.
constexpr bool isOutputPin(int32_t pin) { return pin >= 2 && pin <= 9; }

}  // namespace vorlath
