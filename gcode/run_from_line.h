// Running a program from a chosen line: the state at the start of that line, read from the
// lines before it without moving, and the safe approach to it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/machine/machine.h"
#include "core/machine/pause_resume.h"
#include "gcode/program_runner.h"

namespace vorlath {

// The program's state as a run from its first line would have it when line `line` begins.
struct LineStart {
    int32_t line = 0;
    float point[kAxisCount]{};  // start = target at that moment: X/Y in program units, Z in mm
    int32_t stepDelayUs = 0;    // the speed in force (the last G0/G1 word before the line)
    int32_t tool = -1;          // the tool in force (the last T word, with tool change on)
    float highestZMm = 0.0f;    // the highest Z of the tool from the run's start up to there
    std::array<int32_t, kAxisCount> pointSteps{};  // `point` in steps (scale applied)
};

enum class LineStartError {
    None,
    NoSuchLine,  // the file has no line `line` (or no program is open)
    EndsBefore,  // an M2 line before it ends every run first
    OutOfRange,  // the point does not convert to steps (see planMove)
};

// Reads the lines before `line` (reading the file as far as that line into the runner's
// lines) and interprets them on a copy of the machine's record, from the program point the
// machine holds now, as Start from line 1 would: nothing moves and the machine is not
// changed. The window's thread may call it while no motion runs.
LineStartError computeLineStart(const Machine& machine, ProgramRunner& runner, int32_t line,
                                LineStart& start);

// The approach to a line start from where the tool stands: Z up to the safe height (the
// higher of `safeZMm` and the tool's Z), X/Y across at that height, then Z down to the
// line's Z. `safeZMm` is the configured clearance, or the line start's highestZMm.
std::array<ApproachLeg, 3> lineApproach(const MachineState& state, const LineStart& start,
                                        float safeZMm);

// The run from the line: the approach (travel at the maximum feed speed, the plunge at the
// milling speed), then the program's state set to the line start (start = target = point,
// its speed, its tool, lineNumber = line) and the run goes on as runProgram from there. A stop or
// pause during the approach ends the run with the program where it was (RunEnd::Aborted or
// RunEnd::Stopped before any line; the approach is not held).
RunReport runFromLine(Machine& machine, ProgramRunner& runner, RunDisplay& display,
                      const LineStart& start, float safeZMm);

}  // namespace vorlath
