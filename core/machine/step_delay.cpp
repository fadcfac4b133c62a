// The step delay of a speed, clamped to the longest wait, and the rate and feed it gives.
#include "core/machine/step_delay.h"

#include <algorithm>
#include <cmath>

namespace vorlath {

// At 600 mm/min and 200 X pulses per mm: 10 mm/s × 200 = 2000, and 1/2000 × 100000 = 50 µs,
// truncated.
int32_t stepDelayFor(const PortSettings& settings, int32_t speedMmPerMin) {
    const int32_t pulsesX = settings.axis[index(AxisId::X)].pulsesPerMm;
    if (speedMmPerMin <= 0 || pulsesX <= 0) return kMaxStepDelayUs;
    const double delayUs =
        (1.0 / ((static_cast<double>(speedMmPerMin) / 60.0) * static_cast<double>(pulsesX))) *
        100000.0;
    // The negated comparison also clamps a non-finite delay.
    if (!(delayUs < kMaxStepDelayUs)) return kMaxStepDelayUs;
    return static_cast<int32_t>(delayUs);
}

int32_t axisSpeedStepDelayUs(const PortSettings& settings, AxisId axis, int32_t speedMmPerMin) {
    const int32_t pulses = settings.axis[index(axis)].pulsesPerMm;
    if (speedMmPerMin <= 0 || pulses <= 0) return kMaxStepDelayUs;
    const double rateHz = static_cast<double>(speedMmPerMin) / 60.0 * static_cast<double>(pulses);
    // At 600 mm/min and 200 pulses per mm: 2000 Hz, and 1e6 / 4000 = 250 µs.
    const double delayUs = std::round(1e6 / (2.0 * rateHz));
    if (!(delayUs < kMaxStepDelayUs)) return kMaxStepDelayUs;
    // The floor of 1 keeps a very high rate from giving a delay of 0.
    return std::max(static_cast<int32_t>(delayUs), int32_t{1});
}

double configuredStepRateHz(const PortSettings& settings, int32_t speedMmPerMin) {
    return stepRateHz(stepDelayFor(settings, speedMmPerMin));
}

std::optional<double> actualFeedMmPerMin(const PortSettings& settings, int32_t speedMmPerMin) {
    const int32_t pulses = settings.axis[index(AxisId::X)].pulsesPerMm;
    if (pulses <= 0 || speedMmPerMin <= 0) return std::nullopt;
    const int32_t delayUs = stepDelayFor(settings, speedMmPerMin);
    if (delayUs <= 0) return std::nullopt;  // no wait at all: as fast as the port goes
    // A delay of 50 µs gives 10000 steps/s, / 200 × 60 = 3000 mm/min, five times the configured
    // 600.
    return stepRateHz(delayUs) / pulses * 60.0;
}

}  // namespace vorlath
