// vorlath-sim --machine with --trace: the step pulses of homing read back from the trace
// give the speed typed for the search, and the touch-off ends at the same Z every run.
#include "sim/machine_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

// Rising edges of X's step line (pin 2, VCD id '!') with X's direction level (pin 3, '"')
// at that time, read from the trace as any VCD reader would.
struct XEdge {
    int64_t timeUs;
    bool directionHigh;
};

std::vector<XEdge> xEdges(const std::string& vcdPath) {
    std::ifstream in(vcdPath);
    std::vector<XEdge> edges;
    std::string line;
    int64_t now = 0;
    bool step = false, direction = false;
    while (std::getline(in, line)) {
        if (line.size() >= 2 && line[0] == '#') {
            now = std::stoll(line.substr(1));
        } else if (line == "1!" && !step) {
            step = true;
            edges.push_back({now, direction});
        } else if (line == "0!") {
            step = false;
        } else if (line == "1\"" || line == "0\"") {
            direction = line[0] == '1';
        }
    }
    return edges;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample machine with home switches, a probe, a search speed of 300 mm/min, and a ramp
// on X (300 mm/s^2 from 60 mm/min), so the search ramps up to the typed speed.
TEST(MachineCommand, TheTraceGivesTheTypedSearchSpeed) {
    test::TempFolder folder;
    const std::string golden = VORLATH_GOLDEN_DIR "/machine_home_and_touch_off/";
    std::filesystem::copy_file(golden + "machine.txt", folder.file("machine.txt"));
    std::string ini = readAll(golden + "CNC.ini");
    ini += "HomeSearchSpeed=300\r\nHomeLatchSpeed=25\r\n";
    ini +=
        "X\xbc\xd3\xcb\xd9\xb6\xc8=300\r\nX\xc6\xf0\xca\xbc\xcb\xd9\xb6\xc8=60\r\n";  // X加速度,
                                                                                      // X起始速度
    std::ofstream(folder.file("CNC.ini"), std::ios::binary) << ini;

    std::vector<std::string> results;
    for (int run = 0; run < 2; ++run) {
        const std::vector<std::string> args = {"--machine",  folder.file("machine.txt"),
                                               "--settings", folder.file("CNC.ini"),
                                               "--home",     "--touch-off",
                                               "--trace",    folder.file("t.vcd")};
        std::ostringstream out, err;
        ASSERT_EQ(runMachineCommand(args, folder.path(), out, err), 0) << err.str();
        results.push_back(out.str());
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0].find("\"outcome\": \"done\""), std::string::npos) << results[0];

    // X's first run of steps in one direction is its search toward the switch.
    const std::vector<XEdge> edges = xEdges(folder.file("t.vcd"));
    ASSERT_GT(edges.size(), 100u);
    std::vector<int64_t> search;
    for (std::size_t i = 1; i < edges.size(); ++i) {
        if (edges[i].directionHigh != edges[0].directionHigh) break;
        search.push_back(edges[i].timeUs - edges[i - 1].timeUs);
    }
    ASSERT_GT(search.size(), 1000u);
    const double typedUs = 60e6 / (300.0 * 400.0);  // 300 mm/min at 400 pulses per mm
    for (const int64_t interval : search) EXPECT_GE(static_cast<double>(interval), typedUs * 0.98);
    const double cruiseUs = static_cast<double>(search[search.size() / 2]);
    EXPECT_NEAR(cruiseUs, typedUs, typedUs * 0.02);
    EXPECT_NEAR(static_cast<double>(search.front()), 1e6 / 400.0, 2.0);  // 60 mm/min to start
}

}  // namespace
}  // namespace vorlath
