// The step delay of a speed, clamped to the longest wait.
#include "core/step_delay.h"

namespace vorlath {

int32_t stepDelayFor(const PortSettings& settings, int32_t speedMmPerMin) {
    const int32_t pulsesX = settings.axis[index(AxisId::X)].pulsesPerMm;
    if (speedMmPerMin <= 0 || pulsesX <= 0) return kMaxStepDelayUs;
    const double delayUs =
        (1.0 / ((static_cast<double>(speedMmPerMin) / 60.0) * static_cast<double>(pulsesX))) *
        100000.0;
    if (!(delayUs < kMaxStepDelayUs)) return kMaxStepDelayUs;
    return static_cast<int32_t>(delayUs);
}

}  // namespace vorlath
