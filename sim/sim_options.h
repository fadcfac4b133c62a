// The command line of vorlath-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlath {

inline constexpr std::string_view kSimUsage =
    "usage: vorlath-sim [--settings FILE] [--scale TEXT] [--starts N] [--entry LINE]... "
    "[--trace FILE.vcd] [--realtime] [PROGRAM] | "
    "vorlath-sim --check [--settings FILE] [--scale TEXT] PROGRAM";

struct SimOptions {
    std::optional<std::string> settingsPath;  // default: CNC.ini beside the executable
    std::string scaleText = "1";              // read with toNumber, as the scale box is
    int32_t starts = 1;                       // Start presses after opening PROGRAM
    std::vector<std::string> entries;         // lines typed into the entry box, then Enter
    std::optional<std::string> tracePath;     // VCD of the port's data bits
    bool realtime = false;                    // busy-wait on the real clock
    std::optional<std::string> programPath;
    bool helpRequested = false;     // --help: print the usage, run nothing
    bool versionRequested = false;  // --version: print the version, run nothing
    bool check = false;             // --check: the program check in place of a dry run

    // --latency SECONDS: the latency test on the real clock instead of a run.
    std::optional<double> latencySeconds;
};

// Options take their value from the next argument; "--" ends the options. --check takes a
// PROGRAM and no option but --settings and --scale. The result is the options, or a
// one-line message for the operator.
std::variant<SimOptions, std::string> parseSimOptions(std::span<const std::string> args);

}  // namespace vorlath
