// vorlath-sim's run: the controller's start-up, Open, Start and Enter on a simulated port.
#include "sim/dry_run.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "controller/start_up.h"
#include "core/machine/machine.h"
#include "core/machine/step_output.h"
#include "core/millimetre_text.h"
#include "core/numbers.h"
#include "core/switches/input_monitor.h"
#include "gcode/program_runner.h"
#include "platform/monotonic_clock.h"
#include "platform/regular_file.h"
#include "platform/simulated_machine.h"
#include "platform/simulated_port.h"
#include "platform/vcd_recorder.h"
#include "platform/virtual_counter.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "sim/sim_controls.h"
#include "sim/step_edge_counter.h"

namespace vorlath {

namespace {

namespace fs = std::filesystem;

// SettingsFile always reads "CNC.ini" in its folder; a settings file of another name is
// read through a private copy under that name, removed again with this object.
class SettingsSource {
public:
    SettingsSource() = default;
    SettingsSource(const SettingsSource&) = delete;
    SettingsSource& operator=(const SettingsSource&) = delete;
    ~SettingsSource() {
        std::error_code ignored;
        if (!copyFolder_.empty()) fs::remove_all(copyFolder_, ignored);
    }

    // The folder to give SettingsFile for the settings at `path`; false when unreadable.
    bool folderFor(const fs::path& path, std::string& folder) {
        // Only a readable regular file is taken; the settings store does the reading.
        const int fd = openRegularFileForReading(path.string());
        if (fd < 0) return false;
        ::close(fd);
        if (path.filename() == "CNC.ini") {
            folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
            return true;
        }
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "vorlath-sim-XXXXXX").string();
        if (error || ::mkdtemp(pattern.data()) == nullptr) return false;
        copyFolder_ = pattern;
        fs::copy_file(path, copyFolder_ / "CNC.ini", error);
        folder = copyFolder_.string();
        return !error;
    }

private:
    fs::path copyFolder_;
};

// Menu Open with the program as the dialog's choice. Only a readable regular file opens;
// a FIFO or device never blocks. Empty, or a message.
std::string openProgram(Machine& machine, ProgramRunner& runner, SimControls& controls,
                        const std::string& path) {
    controls.programToOpen = path;
    if (openProgramFile(machine, runner, controls) != OpenResult::Opened) {
        return "cannot read program " + path;
    }
    return {};
}

// Creates the trace file now, so a bad path fails before a long real-time run.
std::string checkWritable(const std::string& path) {
    if (!std::ofstream(path, std::ios::binary | std::ios::trunc)) {
        return "cannot write trace file " + path;
    }
    return {};
}

// Start `starts` times on the program opened before (if any), then Enter on each entry.
void pressStartAndEnter(Machine& machine, ProgramRunner& runner, SimControls& controls,
                        const SimOptions& options, DryRunReport& report) {
    if (options.programPath) {
        for (int32_t i = 0; i < options.starts; ++i) {
            RunReport run = runProgram(machine, runner, controls);
            report.linesRun += run.linesRun;
            // A program pause or a tool change is answered at once (继续), as the program
            // check assumes. A tool change whose touch-off failed is answered with 停止.
            while (run.end == RunEnd::Paused) {
                ToolChangeWait& change = runner.toolChange;
                if (change.active && change.probeFailed) {
                    dropToolChange(machine.state, change);
                    ++report.failedToolChanges;
                    break;
                }
                if (change.active && !change.probeFailed) {
                    ++report.toolChanges;
                } else if (!change.active) {
                    ++report.pauses;
                }
                run = resumeProgram(machine, runner, controls);
                report.linesRun += run.linesRun;
            }
        }
    }
    for (const std::string& line : options.entries) {
        runner.entryLine = std::make_shared<const std::string>(line);  // typed into the box
        executeDirectEntry(machine, runner, controls);
    }
}

}  // namespace

void fillDryRunReport(const Machine& machine, const ShadowedPortBits& port,
                      const SimControls& controls, const StepEdgeCounter& edges,
                      DryRunReport& report) {
    const MachineState& s = machine.state;
    report.backend = port.name();
    report.lineNumber = s.lineNumber;
    report.stopRequested = s.stopRequested;
    for (int a = 0; a < kAxisCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        report.position[i] = s.position[a];
        report.target[i] = s.target[a];
        report.readouts[i] = formatMillimetres(controls.readoutsMm[i]);
        report.steps[i] = edges.risingEdges(bitOfPin(s.settings.axis[a].stepPin));
    }
    report.stepDelayUs = s.stepDelayUs;
    report.programPauses = s.settings.pauses.programPauses;
    report.toolChangesOn = s.settings.toolChange.enabled;
    if (s.settings.ramps.anyOn()) {
        const TimingHealth& health = machine.ramp.health;
        report.ramped = true;
        for (std::size_t i = 0; i < 2; ++i) {
            report.rampPeakStepsPerS[i] = std::llround(health.peakStepsPerS[i]);
        }
        report.rampReplans = health.replans;
        report.rampWorstLateUs = health.worstLateUs;
    }
    if (s.settings.backlash.anyOn()) {
        report.backlash = true;
        for (int a = 0; a < kAxisCount; ++a) {
            report.backlashSteps[static_cast<std::size_t>(a)] = s.backlash.takeUpTotal[a];
        }
    }
}

std::string initialiseMachineState(MachineState& state, const SimOptions& options,
                                   const std::string& settingsFolder) {
    const fs::path settingsPath = options.settingsPath ? fs::path(*options.settingsPath)
                                                       : fs::path(settingsFolder) / "CNC.ini";
    SettingsSource source;
    SettingsFile file;
    if (!source.folderFor(settingsPath, file.programFolder)) {
        return "cannot read settings file " + settingsPath.string();
    }
    SettingsStore store(file);
    if (!startUpMachine(store, state, toStoredFloat(toNumber(options.scaleText)))) {
        return "no port settings section in " + settingsPath.string();
    }
    if (store.refused()) return refusalText(*store.lastLoad().refusal);
    return {};
}

std::variant<DryRunReport, std::string> runDry(const SimOptions& options,
                                               const std::string& settingsFolder,
                                               const SimulatedMachineLayout* machineLayout) {
    VirtualCounter virtualClock;
    SystemMonotonicCounter realClock;
    MonotonicCounter& clock =
        options.realtime ? static_cast<MonotonicCounter&>(realClock) : virtualClock;
    SimulatedPort port;
    SimControls controls;
    NullEventPump pump;
    Machine machine{port, clock, controls, pump};

    if (std::string error = initialiseMachineState(machine.state, options, settingsFolder);
        !error.empty()) {
        return error;
    }
    ProgramRunner runner;
    if (options.programPath) {
        if (std::string error = openProgram(machine, runner, controls, *options.programPath);
            !error.empty()) {
            return error;
        }
    }
    if (options.tracePath) {
        if (std::string error = checkWritable(*options.tracePath); !error.empty()) return error;
    }

    const int32_t address = machine.state.settings.portAddress;
    std::unique_ptr<VcdRecorder> recorder;
    if (options.tracePath) recorder = std::make_unique<VcdRecorder>(clock, address);
    StepEdgeCounter edges(address, recorder.get());
    port.setObserver(&edges);
    // A machine behind the port: it counts the steps after the edge counter and closes its
    // switches and probe for the inputs read before every step.
    InputMonitor monitor;
    std::optional<SimulatedMachine> simulated;
    if (machineLayout) {
        simulated.emplace(*machineLayout);
        simulated->setSettings(machine.state.settings);
        simulated->attach(port);
        machine.inputs = &monitor;
    }

    DryRunReport report;
    const int64_t startCount = clock.count();
    pressStartAndEnter(machine, runner, controls, options, report);
    if (recorder) recorder->markEnd();  // the trace lasts as long as the run
    const double ticks = static_cast<double>(clock.count() - startCount);
    report.elapsedUs = static_cast<int64_t>(ticks * 1e6 / static_cast<double>(clock.frequency()));
    port.setObserver(nullptr);
    fillDryRunReport(machine, port, controls, edges, report);
    if (simulated) {
        report.onMachine = true;
        for (int a = 0; a < kAxisCount; ++a) {
            report.machineMm[static_cast<std::size_t>(a)] = simulated->positionMm(AxisId(a));
        }
    }

    if (recorder && !recorder->writeFile(*options.tracePath)) {
        return "cannot write trace file " + *options.tracePath;
    }
    return report;
}

}  // namespace vorlath
