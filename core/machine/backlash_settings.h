// Backlash: the play in each axis's screw and nut, and what the machine knows of it.
#pragma once

#include <cstdint>

namespace vorlath {

// Per axis (X, Y, Z) the play in millimetres, lost at every reversal of the axis's
// direction. 0 (the default, keys absent) takes nothing up: the axis steps exactly as
// without this feature.
struct BacklashSettings {
    float mm[3]{};

    bool anyOn() const { return mm[0] > 0.0f || mm[1] > 0.0f || mm[2] > 0.0f; }
    bool operator==(const BacklashSettings&) const = default;
};

// The largest play the settings accept, in millimetres: far beyond any usable screw.
inline constexpr double kMaxBacklashMm = 10.0;

// Where each motor stands within its play. A real step toward d leaves the nut pressed on
// the d side; take-up pulses turn the motor within the play without moving the axis. An
// axis that has not stepped since start-up is taken to stand on the far side of whatever
// direction comes first, so its first move takes up the whole play.
struct BacklashState {
    int8_t lastDirection[3]{};  // of the last real step: +1, -1, or 0 before any
    int32_t takeUpMade[3]{};    // signed take-up pulses made since that step
    int64_t takeUpTotal[3]{};   // take-up pulses made since start-up, for the reports

    // A real step toward `direction` (+1 or -1): the nut on that side, nothing taken up.
    void realStep(int axis, int direction) {
        lastDirection[axis] = static_cast<int8_t>(direction);
        takeUpMade[axis] = 0;
    }
    // A take-up pulse toward `direction`.
    void takeUp(int axis, int direction) {
        takeUpMade[axis] += direction;
        takeUpTotal[axis] += 1;
    }
    bool operator==(const BacklashState&) const = default;
};

}  // namespace vorlath
