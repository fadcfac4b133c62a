// The latency test of vorlath-sim and its JSON.
#include "sim/latency_report.h"

#include <charconv>
#include <cmath>

#include "platform/monotonic_clock.h"

namespace vorlath {

namespace {

// Shortest round-trip form, '.' whatever the locale; three decimals are plenty for us.
void appendNumber(std::string& out, double value) {
    char buffer[64];
    const double rounded = std::round(value * 1000.0) / 1000.0;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    out.append(buffer, result.ptr);
}

void appendField(std::string& out, const char* name, double value) {
    out += '"';
    out += name;
    out += "\":";
    appendNumber(out, value);
    out += ',';
}

}  // namespace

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
    appendNumber(out, s.safeStepRateHz);
    out += "}\n";
    return out;
}

}  // namespace vorlath
