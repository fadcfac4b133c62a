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
inline constexpr int32_t kMaxRampStartSpeedMmPerMin = 100000;

}  // namespace vorlath
