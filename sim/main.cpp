// vorlath-sim: dry runs of G-code programs on a simulated parallel port.
//
// Runs what the controller would run (same core, same runner) and prints one JSON object
// on stdout. Bad input gets one line on stderr and exit status 2.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "sim/dry_run.h"
#include "sim/latency_report.h"
#include "sim/sim_options.h"

namespace {

constexpr int kBadInput = 2;

std::string executableFolder(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = std::filesystem::absolute(argv0, error);
    return self.parent_path().string();
}

int fail(const std::string& message) {
    std::cerr << "vorlath-sim: " << message << '\n';
    return kBadInput;
}

int run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = vorlath::parseSimOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        return fail(*message + " (" + std::string(vorlath::kSimUsage) + ")");
    }
    const auto& options = std::get<vorlath::SimOptions>(parsed);
    if (options.helpRequested) {
        std::cout << vorlath::kSimUsage << '\n' << vorlath::kLatencyUsage << '\n';
        return 0;
    }
    if (options.latencySeconds) {
        std::cout << vorlath::toJson(vorlath::measureLatency(*options.latencySeconds))
                  << std::flush;
        return std::cout ? 0 : 1;
    }
    auto result = vorlath::runDry(options, executableFolder(argv[0]));
    if (auto* message = std::get_if<std::string>(&result)) return fail(*message);
    std::cout << vorlath::toJson(std::get<vorlath::DryRunReport>(result)) << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {  // out of memory on an absurd input, for one
        return fail(e.what());
    }
}
