// The --machine command line: homing and the touch-off on a simulated machine, in JSON.
#include "sim/machine_command.h"

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "core/switches/homing.h"
#include "core/switches/input_monitor.h"
#include "core/switches/touch_off.h"
#include "platform/json_text.h"
#include "platform/simulated_machine.h"
#include "platform/vcd_recorder.h"
#include "platform/virtual_counter.h"
#include "sim/dry_run.h"
#include "sim/option_table.h"

namespace vorlath {

namespace {

// Exit status for a refused argument, an unreadable machine file, bad settings or an unwritable
// trace.
constexpr int kBadInput = 2;

enum class Action { Home, TouchOff };

// Everything parsed from a --machine command line. Actions keep command-line order and may repeat,
// so --home --home homes twice. takeProgram also stores the operand in settings.programPath, and
// that choice decides between the action mode and the program mode.
struct MachineCommand {
    std::string machinePath;
    SimOptions settings;  // only settingsPath is used
    std::vector<Action> actions;
    bool pressEStop = false;
    std::optional<std::string> tracePath;
};

// Each action flag appends to the list rather than setting a bool, which keeps their order. Value
// options given twice keep the last value.
const OptionRow<MachineCommand> kMachineOptions[] = {
    {"--machine", "", true,
     [](MachineCommand& c, const std::string& value) -> OptionError {
         c.machinePath = value;
         return std::nullopt;
     }},
    {"--settings", "", true,
     [](MachineCommand& c, const std::string& value) -> OptionError {
         c.settings.settingsPath = value;
         return std::nullopt;
     }},
    {"--home", "", false,
     [](MachineCommand& c, const std::string&) -> OptionError {
         c.actions.push_back(Action::Home);
         return std::nullopt;
     }},
    {"--touch-off", "", false,
     [](MachineCommand& c, const std::string&) -> OptionError {
         c.actions.push_back(Action::TouchOff);
         return std::nullopt;
     }},
    {"--press-estop", "", false,
     [](MachineCommand& c, const std::string&) -> OptionError {
         c.pressEStop = true;
         return std::nullopt;
     }},
    {"--trace", "", true,
     [](MachineCommand& c, const std::string& value) -> OptionError {
         c.tracePath = value;
         return std::nullopt;
     }},
};

// One program to run on the machine; a second operand is refused.
OptionError takeProgram(MachineCommand& c, const std::string& arg) {
    if (c.settings.programPath) return "unexpected argument " + arg;
    c.settings.programPath = arg;
    return std::nullopt;
}

// A program on the machine: the dry run with the machine behind the port, as JSON.
int runProgramOnMachine(const MachineCommand& command, const SimulatedMachineLayout& layout,
                        const std::string& settingsFolder, std::ostream& out, std::ostream& err) {
    // A program run and the stand-alone actions exclude each other: any action or --press-estop
    // given with a PROGRAM is refused before the dry run starts.
    if (!command.actions.empty() || command.pressEStop) {
        err << "vorlath-sim: a program runs without --home, --touch-off or --press-estop ("
            << kMachineUsage << ")\n";
        return kBadInput;
    }
    // The layout pointer hands the machine file to runDry; the remaining options are the ones
    // parsed here.
    auto result = runDry(command.settings, settingsFolder, &layout);
    if (auto* message = std::get_if<std::string>(&result)) {
        err << "vorlath-sim: " << *message << '\n';
        return kBadInput;
    }
    out << toJson(std::get<DryRunReport>(result)) << std::flush;
    // Status 1, not 2, when writing the report to out fails.
    return out ? 0 : 1;
}

const char* outcomeText(HomingOutcome o) {
    switch (o) {
        case HomingOutcome::Done:
            return "done";
        case HomingOutcome::RefusedEStop:
            return "e-stop";
        case HomingOutcome::NoHomePin:
            return "no home pin";
        case HomingOutcome::UnusableAxis:
            return "unusable axis";
        case HomingOutcome::BackOffBeyondTravel:
            return "back-off beyond travel";
        case HomingOutcome::SwitchClosedAtStart:
            return "switch closed at an unknown end";
        case HomingOutcome::LimitReached:
            return "limit switch";
        case HomingOutcome::SwitchNotFound:
            return "switch not found";
        case HomingOutcome::SwitchStuck:
            return "switch did not open";
        case HomingOutcome::Aborted:
            return "aborted";
    }
    // Reached only for a value outside the listed enumerators; the caller then writes an empty
    // string.
    return "";
}

const char* outcomeText(TouchOffOutcome o) {
    switch (o) {
        case TouchOffOutcome::Done:
            return "done";
        case TouchOffOutcome::RefusedEStop:
            return "e-stop";
        case TouchOffOutcome::NoProbePin:
            return "no probe pin";
        case TouchOffOutcome::ProbeInContact:
            return "probe in contact";
        case TouchOffOutcome::RetractBeyondTravel:
            return "retract beyond travel";
        case TouchOffOutcome::UnusableAxis:
            return "unusable axis";
        case TouchOffOutcome::NoContact:
            return "no contact";
        case TouchOffOutcome::Aborted:
            return "aborted";
    }
    return "";
}

// Six spaces indent the keys inside each action object, which itself sits four spaces deep in the
// actions array.
void appendKey(std::string& out, std::string_view key) {
    out += "      ";
    appendJsonString(out, key);
    out += ": ";
}

// "position_steps", "readouts_mm" and "machine_mm" of the machine now.
void appendPositions(std::string& out, const Machine& machine, const SimulatedMachine& sim) {
    // readouts_mm is the controller's own figure: position steps times the step size per axis, so
    // 4000 steps at 0.0025 mm give 10 mm. machine_mm is asked of the simulator, so the two can be
    // compared. The last array has no comma because it closes the action object.
    const MachineState& s = machine.state;
    appendKey(out, "position_steps");
    out += "[";
    for (int a = 0; a < kAxisCount; ++a) {
        out += (a ? ", " : "") + std::to_string(s.position[a]);
    }
    out += "],\n";
    appendKey(out, "readouts_mm");
    out += "[";
    for (int a = 0; a < kAxisCount; ++a) {
        if (a) out += ", ";
        appendJsonNumber(out, static_cast<double>(s.position[a]) * s.stepSizeMm[a], 4);
    }
    out += "],\n";
    appendKey(out, "machine_mm");
    out += "[";
    for (int a = 0; a < kAxisCount; ++a) {
        if (a) out += ", ";
        appendJsonNumber(out, sim.positionMm(static_cast<AxisId>(a)), 4);
    }
    out += "]\n";
}

}  // namespace

// Scans only up to "--", so an argument named --machine after it does not switch modes.
bool isMachineCommand(std::span<const std::string> args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--machine") return true;
    }
    return false;
}

int runMachineCommand(std::span<const std::string> args, const std::string& settingsFolder,
                      std::ostream& out, std::ostream& err) {
    MachineCommand command;
    // Mixed layout: options and the single PROGRAM operand may come in any order.
    if (OptionError error = parseOptions<MachineCommand>(args, kMachineOptions, OptionLayout::Mixed,
                                                         command, takeProgram)) {
        err << "vorlath-sim: " << *error << " (" << kMachineUsage << ")\n";
        return kBadInput;
    }
    // The machine file is loaded before anything else, so a bad file is reported even when a
    // program is given.
    auto layout = loadSimulatedMachine(command.machinePath);
    if (auto* message = std::get_if<std::string>(&layout)) {
        err << "vorlath-sim: " << *message << '\n';
        return kBadInput;
    }

    if (command.settings.programPath) {
        return runProgramOnMachine(command, std::get<SimulatedMachineLayout>(layout),
                                   settingsFolder, out, err);
    }

    // The controller's machine on the simulated port, with a virtual counter and a null display
    // and event pump, so homing and touch-off run in virtual time without a window. The input
    // monitor is attached so position_unknown can be read at the end.
    SimulatedPort port;
    VirtualCounter counter;
    NullStepDisplay display;
    NullEventPump pump;
    Machine machine{port, counter, display, pump};
    InputMonitor monitor;
    machine.inputs = &monitor;
    // The settings come from --settings if given, else from CNC.ini in settingsFolder. This must
    // come before the recorder and the simulator, which both read machine.state.settings.
    if (std::string error = initialiseMachineState(machine.state, command.settings, settingsFolder);
        !error.empty()) {
        err << "vorlath-sim: " << error << '\n';
        return kBadInput;
    }
    // The trace records every data-register write in virtual time, as a dry run's does.
    std::unique_ptr<VcdRecorder> recorder;
    if (command.tracePath) {
        // The recorder becomes the port's observer before the simulator attaches, so it sees the
        // port's writes from the first action on.
        recorder = std::make_unique<VcdRecorder>(counter, machine.state.settings.portAddress);
        port.setObserver(recorder.get());
    }
    SimulatedMachine sim(std::get<SimulatedMachineLayout>(layout));
    sim.setSettings(machine.state.settings);
    sim.attach(port);  // passes every change on to the recorder
    // Called with false as well, so the simulator's e-stop state is set explicitly either way.
    sim.pressEStop(command.pressEStop);

    std::string json = "{\n  \"backend\": ";
    appendJsonString(json, port.name());
    json += ",\n  \"actions\": [";
    for (std::size_t i = 0; i < command.actions.size(); ++i) {
        // The first object opens on a new line and later ones follow a comma, which keeps the
        // array valid for any number of actions.
        json += i ? ",\n    {\n" : "\n    {\n";
        appendKey(json, "action");
        if (command.actions[i] == Action::Home) {
            const HomingReport report = homeMachine(machine);
            appendJsonString(json, "home");
            json += ",\n";
            appendKey(json, "outcome");
            appendJsonString(json, outcomeText(report.outcome));
            json += ",\n";
            appendKey(json, "axis");
            appendJsonString(json, std::string(1, axisLetter(report.axis)));
            json += ",\n";
        } else {
            const TouchOffReport report = touchOffZ(machine);
            appendJsonString(json, "touch-off");
            json += ",\n";
            appendKey(json, "outcome");
            appendJsonString(json, outcomeText(report.outcome));
            json += ",\n";
            appendKey(json, "contact_steps");
            json += std::to_string(report.contactSteps) + ",\n";
        }
        // Cleared after each action, so an abort raised during one does not carry into the next.
        machine.flags.abortRequested = false;
        appendPositions(json, machine, sim);
        json += "    }";
    }
    // No actions give an empty array, [].
    json += command.actions.empty() ? "],\n" : "\n  ],\n";
    json += "  \"position_unknown\": ";
    json += monitor.snapshot().positionUnknown ? "true" : "false";
    json += "\n}\n";
    // The trace is written before the JSON; if writing it fails, the status is 2 and nothing
    // reaches out.
    if (recorder) {
        recorder->markEnd();
        if (!recorder->writeFile(*command.tracePath)) {
            err << "vorlath-sim: cannot write trace file " << *command.tracePath << '\n';
            return kBadInput;
        }
    }
    out << json << std::flush;
    return out ? 0 : 1;
}

}  // namespace vorlath
