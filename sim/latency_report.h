// vorlath-sim --latency: the controller's latency test without a window, as JSON.
#pragma once

#include <string>
#include <string_view>

#include "motion/latency_probe.h"

namespace vorlath {

inline constexpr std::string_view kLatencyUsage = "       vorlath-sim --latency SECONDS";

// Runs the latency test for `seconds` on the calling thread against the system's monotonic
// clock (the counter the controller steps with), with the controller's 100 us period.
LatencySummary measureLatency(double seconds);

// {"seconds":..,"samples":..,"maxUs":..,"p999Us":..,"p99Us":..,"histogram":[101 counts],
//  "safeStepRateHz":..}: the histogram's bins are 1 us wide from 0 to 100 us, the last one
// counts everything later. Numbers are written without the process locale.
std::string toJson(const LatencySummary& summary);

}  // namespace vorlath
