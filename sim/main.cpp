// vorlath-sim: dry runs of G-code programs on a simulated parallel port.
//
// Runs what the controller would run (same core, same runner) and prints one JSON object
// on stdout. Bad input gets one line on stderr and exit status 2.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "settings/settings_location.h"
#include "sim/check_json.h"
#include "sim/dry_run.h"
#include "sim/import_command.h"
#include "sim/latency_report.h"
#include "sim/machine_command.h"
#include "sim/sim_options.h"

namespace {

// Exit status for refused arguments and failed runs, as the help text states.
constexpr int kBadInput = 2;

// What --help prints after the usage line.
constexpr const char* kOptionsHelp = R"(
Dry-runs PROGRAM (G-code) as the controller would, on a simulated parallel port, and
prints the outcome as one JSON object on stdout.

  --settings FILE   the port settings (default: the controller's CNC.ini, beside the
                    program or in ~/.config/vorlath/)
  --scale TEXT      the scale box's text (default 1; X and Y only)
  --starts N        how often Start is pressed after PROGRAM is opened (default 1)
  --entry LINE      typed into the entry box, then Enter; repeatable, run after the Starts
  --trace FILE.vcd  the eight data lines of the port as a VCD
  --realtime        busy-wait on the real clock, as the controller does
  --check           the program check instead of a run: extents, exact time, warnings
  -h, --help        print this help and exit
  --version         print the version and exit

vorlath-sim --import IN --output OUT.GC [--chord-mm X] [--tool-z UP,DOWN] [--tool-codes keep]
            [--units mm|inch] [--settings CNC.ini]
converts a program from a CAM tool into the controller's dialect and prints a report.
--tool-codes keep writes tool on/off as M3/M5, for a machine with an output pin.
--settings names the machine's CNC.ini: with its program pauses on, M0/M1 are kept; with
its tool change on, T/M6 are kept; with either, (MSG, ...) messages are kept.

vorlath-sim --machine FILE [--settings FILE] [--home] [--touch-off] [--press-estop]
            [--trace FILE.vcd]
runs homing and the Z touch-off, in the order given, against a simulated machine
("key = value" lines: x_start, x_min, x_max, and the same for y and z, z_plate, estop)
and prints the positions after each as JSON; --trace records their step pulses.
vorlath-sim --machine FILE [--settings FILE] PROGRAM
runs the program on that machine and prints the JSON of a dry run; every pause and tool
change is answered at once with Continue (the touch-off after a tool change, where the
settings ask for one, probes the machine's plate; one that fails stops the run).

Exit status: 0 after a run, 2 for bad input (one line on stderr).)";

// Returns the folder of the running binary: the /proc/self/exe link where it can be read, else
// argv[0] made absolute against the working directory, and an empty string if both fail. The
// settings search starts from this folder.
std::string executableFolder(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = std::filesystem::absolute(argv0, error);
    return self.parent_path().string();
}

// Every error path ends here: one prefixed line on stderr and status 2.
int fail(const std::string& message) {
    std::cerr << "vorlath-sim: " << message << '\n';
    return kBadInput;
}

// --check: the report of the program check; warnings are not errors (exit status 0).
int check(const vorlath::SimOptions& options, const std::string& folder) {
    // The check starts from the same machine state a run would, loaded from the settings.
    // programPath is set at this point because parseSimOptions refuses --check without a PROGRAM.
    vorlath::MachineState startUp;
    if (std::string error = vorlath::initialiseMachineState(startUp, options, folder);
        !error.empty()) {
        return fail(error);
    }
    auto result = vorlath::checkProgramFile(*options.programPath, startUp);
    if (auto* message = std::get_if<std::string>(&result)) return fail(*message);
    vorlath::writeCheckJson(std::cout, std::get<vorlath::ProgramCheckReport>(result));
    std::cout << std::flush;
    // Status 1 only when writing to stdout failed.
    return std::cout ? 0 : 1;
}

int run(int argc, char** argv) {
    // argv[0] is dropped; the parsers see only the arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Dispatch order matters. --import is tested before --machine, so a line with both is an
    // import. Only after both tests are the dry-run options parsed, and their table would refuse
    // either one as an unknown option.
    if (vorlath::isImportCommand(args))
        return vorlath::runImportCommand(args, std::cout, std::cerr);
    if (vorlath::isMachineCommand(args)) {
        // The machine command always gets the searched folder, because its own --settings is
        // parsed later, inside runMachineCommand.
        return vorlath::runMachineCommand(
            args, vorlath::settingsFolderFor(vorlath::settingsPlacesFor(executableFolder(argv[0]))),
            std::cout, std::cerr);
    }
    auto parsed = vorlath::parseSimOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        return fail(*message + " (" + std::string(vorlath::kSimUsage) + ")");
    }
    const auto& options = std::get<vorlath::SimOptions>(parsed);
    // Help, version and latency are tested in that order, and each one ends the command. So --help
    // beats everything else, and --latency ignores any PROGRAM.
    if (options.helpRequested) {
        std::cout << vorlath::kSimUsage << '\n'
                  << kOptionsHelp << '\n'
                  << vorlath::kLatencyUsage << '\n';
        return 0;
    }
    if (options.versionRequested) {
        std::cout << "vorlath-sim " VORLATH_VERSION "\n";
        return 0;
    }
    // The latency test needs no program or settings; it only measures the system clock.
    if (options.latencySeconds) {
        std::cout << vorlath::toJson(vorlath::measureLatency(*options.latencySeconds))
                  << std::flush;
        return std::cout ? 0 : 1;
    }
    // Without --settings the controller's own CNC.ini is used, found as the controller finds it.
    const std::string settingsFolder =
        options.settingsPath
            ? std::string()
            : vorlath::settingsFolderFor(vorlath::settingsPlacesFor(executableFolder(argv[0])));
    // settingsFolder stays empty when --settings was given, which skips the search; both check and
    // runDry receive it.
    if (options.check) return check(options, settingsFolder);
    auto result = vorlath::runDry(options, settingsFolder);
    // Settings and program errors from runDry arrive as a message, not as an exception.
    if (auto* message = std::get_if<std::string>(&result)) return fail(*message);
    std::cout << vorlath::toJson(std::get<vorlath::DryRunReport>(result)) << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace

// Any std::exception that escapes run, such as bad_alloc, becomes the one-line error with status 2
// instead of terminating the process.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {  // out of memory on an absurd input, for one
        return fail(e.what());
    }
}
