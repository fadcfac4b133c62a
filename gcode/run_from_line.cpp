// The state at the start of a chosen line, and the run from there.
#include "gcode/run_from_line.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "core/machine/step_delay.h"
#include "gcode/interpreter.h"

namespace vorlath {

namespace {

constexpr int Z = index(AxisId::Z);

// The lines as far as `line` into the runner, as the run loop reads them (one a pass).
bool readUpTo(ProgramRunner& runner, int32_t line) {
    std::string text;
    while (!runner.programLines.contains(line)) {
        if (!runner.programFile.readLine(text)) return false;
        runner.programLines.append(text);
    }
    return true;
}

std::array<int32_t, kAxisCount> toolSteps(const MachineState& s) {
    return {s.position[0], s.position[1], s.position[2]};
}

// After an approach cut short the tool stands off the program: the program's point becomes
// the tool's (X/Y divided by the scale), so the next line plans from where it is.
void placeProgramAtSteps(MachineState& s) {
    for (int a = 0; a < kAxisCount; ++a) {
        const bool z = a == Z;
        if (!(s.stepSizeMm[a] > 0.0f) || (!z && scaleIsUnusable(s.scale))) continue;
        const double mm = static_cast<double>(s.position[a]) * s.stepSizeMm[a];
        const float at = static_cast<float>(z ? mm : mm / s.scale);
        s.start[a] = at;
        s.target[a] = at;
    }
}

// The approach is the start of the line it goes to: from its first step the line and its
// number are shown (and the line is the entry line), as the run shows each line it runs.
void showLineAhead(ProgramRunner& runner, RunDisplay& display, int32_t line) {
    if (!runner.programLines.contains(line)) return;
    constexpr std::string_view kLineSuffix = " \r\n";
    const std::string_view text = runner.programLines.line(line);
    auto shown = std::make_shared<std::string>();
    shown->reserve(text.size() + kLineSuffix.size());
    shown->append(text).append(kLineSuffix);
    runner.entryLine = std::move(shown);
    display.showEntryLine(runner.entryLine);
    display.showLineNumber(std::to_string(line));
}

}  // namespace

LineStartError computeLineStart(const Machine& machine, ProgramRunner& runner, int32_t line,
                                LineStart& start) {
    if (runner.fileName.empty() || line < 1 || !readUpTo(runner, line)) {
        return LineStartError::NoSuchLine;
    }
    MachineState s = machine.state;
    s.stopRequested = 0;
    float highest = s.target[Z];
    for (int32_t n = 1; n < line; ++n) {
        const MoveRecord record = interpretLine(s, n, runner.programLines.line(n));
        if (record.endsRun) return LineStartError::EndsBefore;
        highest = std::max(highest, record.target[Z]);
    }
    for (int a = 0; a < kAxisCount; ++a) s.start[a] = s.target[a];
    MovePlan plan;
    if (!planMove(s, plan)) return LineStartError::OutOfRange;
    start.line = line;
    std::copy(std::begin(s.target), std::end(s.target), std::begin(start.point));
    start.stepDelayUs = s.stepDelayUs;
    start.tool = s.tool;
    start.highestZMm = highest;
    start.pointSteps = {static_cast<int32_t>(plan.targetX), static_cast<int32_t>(plan.targetY),
                        static_cast<int32_t>(plan.targetZ)};
    return LineStartError::None;
}

std::array<ApproachLeg, 3> lineApproach(const MachineState& state, const LineStart& start,
                                        float safeZMm) {
    int64_t safeSteps = 0;
    if (!millimetresToSteps(safeZMm, state.stepSizeMm[Z], safeSteps)) safeSteps = INT32_MAX;
    // The safe height as a point above the goal: safeApproach raises to the higher Z of the
    // tool and of its goal, so the travel happens at or above it.
    std::array<int32_t, kAxisCount> above = start.pointSteps;
    above[Z] = std::max(static_cast<int32_t>(safeSteps), start.pointSteps[Z]);
    std::array<ApproachLeg, 3> legs = safeApproach(toolSteps(state), above);
    legs[2].to[Z] = start.pointSteps[Z];  // the plunge goes on down to the line's Z
    return legs;
}

RunReport runFromLine(Machine& machine, ProgramRunner& runner, RunDisplay& display,
                      const LineStart& start, float safeZMm) {
    RunReport report;
    MachineState& s = machine.state;
    showLineAhead(runner, display, start.line);
    const bool reached = runApproach(machine, lineApproach(s, start, safeZMm),
                                     stepDelayFor(s.settings, s.settings.maxFeedSpeed),
                                     stepDelayFor(s.settings, s.settings.maxMillingSpeed));
    s.remaining = 0;
    s.zStepsRemaining = 0;
    if (!reached) {
        placeProgramAtSteps(s);
        report.end = machine.flags.abortRequested ? RunEnd::Aborted : RunEnd::Stopped;
        return report;
    }
    for (int a = 0; a < kAxisCount; ++a) {
        s.start[a] = start.point[a];
        s.target[a] = start.point[a];
    }
    s.stepDelayUs = start.stepDelayUs;
    s.tool = start.tool;
    s.lineNumber = start.line;
    return runProgram(machine, runner, display);
}

}  // namespace vorlath
