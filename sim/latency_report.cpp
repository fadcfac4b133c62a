// The latency test of vorlath-sim and its JSON.
#include "sim/latency_report.h"

#include "platform/json_text.h"
#include "platform/monotonic_clock.h"

namespace vorlath {

namespace {

// Three decimals are plenty for microseconds and step rates.
constexpr int kDecimals = 3;

// Writes "name":value with three decimals and always adds a trailing comma. It may only be used
// for fields that another field follows, which is why the histogram and safeStepRateHz are written
// by hand.
void appendField(std::string& out, const char* name, double value) {
    out += '"';
    out += name;
    out += "\":";
    appendJsonNumber(out, value, kDecimals);
    out += ',';
}

}  // namespace

// Runs on the calling thread with the default test period and a callback that returns true on
// every call. It then condenses the monitor's snapshot into the summary.
LatencySummary measureLatency(double seconds) {
    SystemMonotonicCounter counter;
    LatencyMonitor monitor;
    runLatencyTest(counter, {seconds, LatencyTestOptions{}.periodUs}, monitor, [] { return true; });
    return summarize(monitor.snapshot());
}

std::string toJson(const LatencySummary& s) {
    std::string out = "{";
    appendField(out, "seconds", s.seconds);
    out += "\"samples\":" + std::to_string(s.samples) + ',';
    appendField(out, "maxUs", s.maxUs);
    appendField(out, "p999Us", s.p999Us);
    appendField(out, "p99Us", s.p99Us);
    out += "\"histogram\":[";
    for (std::size_t b = 0; b < s.histogram.size(); ++b) {
        if (b > 0) out += ',';
        out += std::to_string(s.histogram[b]);
    }
    out += "],";
    out += "\"safeStepRateHz\":";
    appendJsonNumber(out, s.safeStepRateHz, kDecimals);
    out += "}\n";
    return out;
}

}  // namespace vorlath
