// Acceleration ramps: per axis, how fast its motor may change speed and the speed it can
// start and stop at without a ramp.
#pragma once

#include <cstdint>

namespace vorlath {

struct AxisRamp {
    int32_t accelMmPerS2 = 0;        // 0 (or less): this axis sets no ramp
    int32_t startSpeedMmPerMin = 0;  // the speed the motor starts and stops at unramped

    bool operator==(const AxisRamp&) const = default;
};

// Indexed like the axes (X, Y, Z). All accelerations 0 (the default, keys absent) means
// no ramps at all: every move steps exactly as without this feature.
struct RampSettings {
    AxisRamp axis[3]{};
    // The drivers' microsteps per full step; 0 (not set) counts as 1. It sets how late a
    // step may come before the motor is taken to have stalled (see RampSettings::
    // coastIntervals): a motor loses its field only when the steps fall a full step behind.
    int32_t microstepsPerFullStep = 0;

    // The gap between two rising edges, in planned intervals, beyond which the motor has
    // stopped: its own interval plus one full step of lateness (lateness x rate > one full
    // step, the rate being the interpolation's, which no axis exceeds).
    int64_t coastIntervals() const {
        return 1 + (microstepsPerFullStep > 1 ? microstepsPerFullStep : 1);
    }

    bool anyOn() const {
        for (const AxisRamp& a : axis) {
            if (a.accelMmPerS2 > 0) return true;
        }
        return false;
    }
    bool operator==(const RampSettings&) const = default;
};

// The values the settings window accepts without marking them.
inline constexpr int32_t kMaxRampAccelMmPerS2 = 100000;
inline constexpr int32_t kMaxMicrostepsPerFullStep = 256;
inline constexpr int32_t kMaxRampStartSpeedMmPerMin = 100000;

}  // namespace vorlath
