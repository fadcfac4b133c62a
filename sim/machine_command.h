// vorlath-sim --machine FILE: homing and the Z touch-off against a simulated machine.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace vorlath {

inline constexpr std::string_view kMachineUsage =
    "usage: vorlath-sim --machine FILE [--settings FILE] [--home] [--touch-off] "
    "[--press-estop] [--trace FILE.vcd] | --machine FILE [--settings FILE] PROGRAM";

// True when `args` ask for a run against a machine file (--machine anywhere).
bool isMachineCommand(std::span<const std::string> args);

// Builds the controller's machine from the settings (CNC.ini in `settingsFolder` unless
// --settings names one) on the simulated port with the machine of the file behind it, runs
// --home and --touch-off in the order given, and writes one JSON object: per action its
// outcome and the positions after it (the controller's steps and readouts, and where the
// simulated tool really is). --trace writes the port's data lines over the whole command as
// a VCD, in virtual time (the step pulses of homing and the touch-off). Returns the exit
// status: 0, or 2 with one line on `err` for bad input.
// With a PROGRAM instead of actions: the program runs as a dry run with the machine behind
// the port (runDry), every pause and tool change answered at once with 继续 (a touch-off
// after a tool change uses the machine's probe), and the dry run's JSON is written.
int runMachineCommand(std::span<const std::string> args, const std::string& settingsFolder,
                      std::ostream& out, std::ostream& err);

}  // namespace vorlath
