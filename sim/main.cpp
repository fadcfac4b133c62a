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
#include "sim/program_check.h"
#include "sim/import_command.h"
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

// --check: the report of the program check; warnings are not errors (exit status 0).
int check(const vorlath::SimOptions& options, const std::string& folder) {
    vorlath::MachineState startUp;
    if (std::string error = vorlath::initialiseMachineState(startUp, options, folder);
        !error.empty()) {
        return fail(error);
    }
    auto result = vorlath::checkProgramFile(*options.programPath, startUp);
    if (auto* message = std::get_if<std::string>(&result)) return fail(*message);
    vorlath::writeCheckJson(std::cout, std::get<vorlath::ProgramCheckReport>(result));
    std::cout << std::flush;
    return std::cout ? 0 : 1;
}

int run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (vorlath::isImportCommand(args))
        return vorlath::runImportCommand(args, std::cout, std::cerr);
    auto parsed = vorlath::parseSimOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        return fail(*message + " (" + std::string(vorlath::kSimUsage) + ")");
    }
    const auto& options = std::get<vorlath::SimOptions>(parsed);
    if (options.helpRequested) {
        std::cout << vorlath::kSimUsage << '\n';
        return 0;
    }
    if (options.check) return check(options, executableFolder(argv[0]));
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
