// The ramp keys: two integers per axis.
#include "settings/ramp_keys.h"

#include <string>

#include "core/numbers.h"
#include "settings/key_values.h"

namespace vorlath {

namespace {

// GBK: 加速度, 起始速度 after the axis letter.
#define VORLATH_ACCEL_GBK "\xBC\xD3\xCB\xD9\xB6\xC8"
#define VORLATH_START_GBK "\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8"
// GBK: 驱动细分, the drivers' microsteps per full step.
#define VORLATH_MICROSTEPS_GBK "\xC7\xFD\xB6\xAF\xCF\xB8\xB7\xD6"

// The load refuses values beyond these; 0 leaves the axis unramped.
constexpr int64_t kMaxAccelMmPerS2 = 1000000;
constexpr int64_t kMaxStartMmPerMin = 100000;  // as the two speeds of the fifteen

int32_t readInteger(std::string_view text) {
    return text.empty() ? 0 : truncateToInt32(toNumber(text));
}

template <int A, bool Accel>
int32_t& field(PortSettings& s) {
    return Accel ? s.ramps.axis[A].accelMmPerS2 : s.ramps.axis[A].startSpeedMmPerMin;
}
template <int A, bool Accel>
int32_t value(const PortSettings& s) {
    return Accel ? s.ramps.axis[A].accelMmPerS2 : s.ramps.axis[A].startSpeedMmPerMin;
}

template <int A, bool Accel>
ExtraKey key(std::string_view name) {
    return {name,
            [](PortSettings& s, std::string_view text) { field<A, Accel>(s) = readInteger(text); },
            [](const PortSettings& s) { return std::to_string(value<A, Accel>(s)); },
            [](const PortSettings& s) { return value<A, Accel>(s) == 0; },
            [](std::string_view text) {
                return wholeNumberRefusal(text, 0, Accel ? kMaxAccelMmPerS2 : kMaxStartMmPerMin);
            }};
}

// One value for all three drivers; absent or 0: full steps (the stall rule's two intervals).
ExtraKey microstepsKey() {
    return {VORLATH_MICROSTEPS_GBK,
            [](PortSettings& s, std::string_view text) {
                s.ramps.microstepsPerFullStep = readInteger(text);
            },
            [](const PortSettings& s) { return std::to_string(s.ramps.microstepsPerFullStep); },
            [](const PortSettings& s) { return s.ramps.microstepsPerFullStep == 0; },
            [](std::string_view text) {
                return wholeNumberRefusal(text, 0, kMaxMicrostepsPerFullStep);
            }};
}

}  // namespace

std::vector<ExtraKey> rampKeys() {
    return {
        key<0, true>("X" VORLATH_ACCEL_GBK),
        key<0, false>("X" VORLATH_START_GBK),
        key<1, true>("Y" VORLATH_ACCEL_GBK),
        key<1, false>("Y" VORLATH_START_GBK),
        key<2, true>("Z" VORLATH_ACCEL_GBK),
        key<2, false>("Z" VORLATH_START_GBK),
        microstepsKey(),
    };
}

}  // namespace vorlath
