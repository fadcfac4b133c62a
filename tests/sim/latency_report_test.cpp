// vorlath-sim --latency: its option and the JSON it prints.
#include "sim/latency_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_options.h"

namespace vorlath {
namespace {

// parseSimOptions returns a variant holding SimOptions when the arguments are accepted and the
// message string when they are refused.
TEST(LatencyOption, TakesPositiveSeconds) {
    const std::vector<std::string> args = {"--latency", "2.5"};
    const auto parsed = parseSimOptions(args);
    ASSERT_TRUE(std::holds_alternative<SimOptions>(parsed));
    EXPECT_EQ(std::get<SimOptions>(parsed).latencySeconds, 2.5);
    // The bad values are zero, a negative number, a word, a number with a unit, infinity and NaN;
    // each must give the same message with the refused text at its end.
    for (const char* bad : {"0", "-1", "ten", "1s", "inf", "nan"}) {
        const std::vector<std::string> badArgs = {"--latency", bad};
        const auto refused = parseSimOptions(badArgs);
        ASSERT_TRUE(std::holds_alternative<std::string>(refused)) << bad;
        EXPECT_EQ(std::get<std::string>(refused),
                  std::string("--latency needs a number of seconds above 0, not ") + bad);
    }
}

TEST(LatencyJson, NamesEveryFieldAndAllBins) {
    LatencySummary s;
    // Printed as 10, and 12.0 and 3.0 below as 12 and 3: the expected text carries no trailing
    // zeros or digits past those shown.
    s.seconds = 10.0000123;
    s.samples = 99000;
    s.maxUs = 41.25;
    s.p999Us = 12.0;
    s.p99Us = 3.0;
    s.safeStepRateHz = 1e6 / 825.0;
    s.histogram[0] = 98000;
    s.histogram[100] = 7;
    std::string expected =
        "{\"seconds\":10,\"samples\":99000,\"maxUs\":41.25,\"p999Us\":12,\"p99Us\":3,"
        "\"histogram\":[98000";
    // Bins 1 to 99 are empty, so the array has 101 entries: bin 0, ninety-nine zeros, then bin
    // 100.
    for (int b = 1; b < 100; ++b) expected += ",0";
    // 1e6 / 825 is 1212.1212…, which the JSON shows as 1212.121.
    expected += ",7],\"safeStepRateHz\":1212.121}\n";
    EXPECT_EQ(toJson(s), expected);
}

}  // namespace
}  // namespace vorlath
