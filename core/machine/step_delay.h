// The step delay: the half-period of a step pulse for a configured speed, and the step
// rate and feed it gives.
#pragma once

#include <cstdint>
#include <optional>

#include "core/machine/machine_state.h"

namespace vorlath {

// Longest half-period we ever busy-wait (0.1 s): keeps a move stoppable step by step even
// when a speed or the X pulses per mm is 0, negative or absurdly small.
inline constexpr int32_t kMaxStepDelayUs = 100000;

// truncate(1 / ((speed / 60) * xPulsesPerMm) * 100000). Speeds or X pulses <= 0 and
// results beyond kMaxStepDelayUs give kMaxStepDelayUs. The delay is a half period, so the
// step rate is 1,000,000 / (2 * delay) steps/s: (speed / 60) * xPulsesPerMm * 5, five times
// the configured feed at the configured pulses per mm (the 100000 where 1e6 / 2 would give
// the configured feed; stored speeds are tuned to it).
int32_t stepDelayFor(const PortSettings& settings, int32_t speedMmPerMin);

// The half period for a speed that is the axis's real speed in mm/min (the settings after
// the fifteen: homing, the probe): 1e6 / (2 * speed / 60 * the axis's pulses per mm) us,
// rounded to the nearest microsecond, at least 1; kMaxStepDelayUs where the speed or the
// pulses cannot move the axis. The five-times rule of the fifteen's speeds does not apply.
int32_t axisSpeedStepDelayUs(const PortSettings& settings, AxisId axis, int32_t speedMmPerMin);

// Steps per second of a pulse train whose half period is `delayUs` (> 0).
constexpr double stepRateHz(double delayUs) { return 1e6 / (2.0 * delayUs); }

// The step rate a configured speed gives: stepRateHz(stepDelayFor(settings, speed)).
double configuredStepRateHz(const PortSettings& settings, int32_t speedMmPerMin);

// The feed in mm/min that a configured speed gives with the step delay rule: the step rate
// is 1e6 / (2 * delay) steps/s with delay = stepDelayFor(settings, speed), which is about
// five times the configured feed. The delay uses the X pulses per mm, so the feed is
// measured in X steps. Nothing when the speed or the X pulses per mm cannot move the machine.
std::optional<double> actualFeedMmPerMin(const PortSettings& settings, int32_t speedMmPerMin);

}  // namespace vorlath
