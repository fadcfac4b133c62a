// A dry run: what the controller would do with a program and typed lines, on a simulated
// port, reported as one record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "check/run_report.h"
#include "core/machine/machine.h"
#include "core/machine/machine_state.h"
#include "platform/shadowed_port_bits.h"
#include "platform/simulated_machine.h"
#include "sim/sim_controls.h"
#include "sim/sim_options.h"
#include "sim/step_edge_counter.h"

namespace vorlath {

// The controller's start-up for the machine record only (startUpMachine): the settings
// loaded through a settings store (options.settingsPath, else CNC.ini in `settingsFolder`),
// then resetForStartUp with the scale text. Empty, or a one-line message when the settings
// cannot be used.
std::string initialiseMachineState(MachineState& state, const SimOptions& options,
                                   const std::string& settingsFolder);

// Starts like the controller (settings, start X/Y 0, scale, step delay, step sizes,
// positions 0), opens the program and presses Start `starts` times, then types each entry
// and presses Enter. `settingsFolder` holds the default CNC.ini. The report, or a
// one-line message when the settings, the program or the trace file cannot be used.
// With `machineLayout` the simulated machine of that layout stands behind the port (its
// switches and probe read before every step); pauses and tool changes are answered at once
// with 继续, a tool change whose touch-off fails with 停止.
std::variant<DryRunReport, std::string> runDry(
    const SimOptions& options, const std::string& settingsFolder,
    const SimulatedMachineLayout* machineLayout = nullptr);

// The end of a run into `report` (linesRun and elapsedUs are the caller's): the machine's
// record, the readout texts, the rising edges `edges` counted on each step line, and as
// backend the name of `port`, the backend that received the steps.
void fillDryRunReport(const Machine& machine, const ShadowedPortBits& port,
                      const SimControls& controls, const StepEdgeCounter& edges,
                      DryRunReport& report);

// The report as one JSON object, one key per line, keys in the order of DryRunReport.
// Floats print in their shortest round-trip form; a non-finite float prints as null.
std::string toJson(const DryRunReport& report);

}  // namespace vorlath
