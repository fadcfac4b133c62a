// Open, Start, Stop and Enter: program lines through the interpreter into moves.
#include "gcode/program_runner.h"

#include <string_view>

#include "core/machine/pause_resume.h"
#include "gcode/interpreter.h"

namespace vorlath {

namespace {

constexpr std::string_view kLineSuffix = " \r\n";
constexpr std::size_t kKeptReadBufferBytes = std::size_t{1} << 16;

void copyTargetToStart(MachineState& s) {
    for (int a = 0; a < kAxisCount; ++a) s.start[a] = s.target[a];
}

// A refused move made no step: the program's tool stays where the machine's tool is.
void undoRefusedTarget(MachineState& s) {
    for (int a = 0; a < kAxisCount; ++a) s.target[a] = s.start[a];
}

// One more file line into programLines. The reader ends lines at the line break, so each
// read gives exactly one line, an empty line included; after the end of the file (or with
// no file open) nothing is added. A long line's read buffer is given back once the line is
// kept: programLines holds it, and a second copy for the rest of the run would double the
// memory a program of one huge line takes.
bool readNextLine(ProgramRunner& runner) {
    if (!runner.programFile.readLine(runner.lastReadText)) return false;
    runner.programLines.append(runner.lastReadText);
    if (runner.lastReadText.capacity() > kKeptReadBufferBytes) {
        std::string().swap(runner.lastReadText);
    }
    return true;
}

void showTargets(MachineState& s, RunDisplay& display) {
    for (int a = 0; a < kAxisCount; ++a) display.showReadout(AxisId(a), s.target[a]);
}

// `line` followed by `ending` as the new entry line, in one allocation for a line of any
// length, and shown.
void setEntryLine(ProgramRunner& runner, RunDisplay& display, std::string_view line,
                  std::string_view ending) {
    auto text = std::make_shared<std::string>();
    text->reserve(line.size() + ending.size());
    text->append(line).append(ending);
    runner.entryLine = std::move(text);
    display.showEntryLine(runner.entryLine);
}

// Line `number` interpreted once: read ahead with ramps (the look-ahead plans its move from
// the lines after it), else here.
MoveRecord interpretRunLine(Machine& machine, ProgramRunner& runner, int32_t number,
                            std::string_view text) {
    MachineState& s = machine.state;
    if (!s.settings.ramps.anyOn()) return interpretLine(s, number, text);
    return runner.lookAhead.takeLine(machine, number, text,
                                     [&runner](int32_t n) -> std::optional<std::string_view> {
                                         while (!runner.programLines.contains(n)) {
                                             if (!readNextLine(runner)) return std::nullopt;
                                         }
                                         return runner.programLines.line(n);
                                     });
}

// Makes line lineNumber the entry line, advances lineNumber and interprets it; an operator
// message on it is shown.
MoveRecord takeRunLine(Machine& machine, ProgramRunner& runner, RunDisplay& display) {
    MachineState& s = machine.state;
    const std::string_view text = runner.programLines.line(s.lineNumber);
    setEntryLine(runner, display, text, kLineSuffix);
    display.showLineNumber(std::to_string(s.lineNumber));
    const int32_t number = s.lineNumber;
    s.lineNumber += 1;
    const MoveRecord record = interpretRunLine(machine, runner, number, text);
    if (record.hasMessage) {
        runner.operatorMessage = std::string(operatorMessageOf(text).value_or(""));
        display.showOperatorMessage(runner.operatorMessage);
    }
    return record;
}

// The run's end at a tool change step that did not bring the tool back.
RunEnd waitOrAbort(Machine& machine, ProgramRunner& runner, ToolChangeStep step) {
    if (step == ToolChangeStep::Waiting) return RunEnd::Paused;
    dropToolChange(machine.state, runner.toolChange);  // the tool is not where the run left it
    return RunEnd::Aborted;
}

std::optional<RunEnd> afterLine(Machine& machine, RunDisplay& display, MoveResult moved);

// One pass of the run loop; the end reason, or nothing to go on with the next line.
std::optional<RunEnd> runPass(Machine& machine, ProgramRunner& runner, RunDisplay& display,
                              int32_t& linesRun) {
    MachineState& s = machine.state;
    if (*runner.entryLine == "M2") return RunEnd::EntryIsM2;
    if (runner.fileName.empty()) return RunEnd::NoProgram;
    if (machine.flags.abortRequested) return RunEnd::Aborted;
    readNextLine(runner);
    if (!runner.programLines.contains(s.lineNumber)) return RunEnd::EndOfProgram;

    const MoveRecord record = takeRunLine(machine, runner, display);
    ++linesRun;
    if (asksToolChange(record, s.settings.toolChange)) {
        const ToolChangeStep step = stopForToolChange(machine, record, runner.toolChange);
        machine.pump.processPendingEvents();
        return waitOrAbort(machine, runner, step);
    }
    const MoveResult moved = executeMove(machine);
    const std::optional<RunEnd> end = afterLine(machine, display, moved);
    // M0 / M1 where the machine has program pauses: the line has run, the next waits.
    if (!end && asksPause(record, machine.state.settings.pauses)) return RunEnd::Paused;
    return end;
}

// Everything the run loop does once a line's move has come back; the end reason, or nothing
// to go on with the next line.
std::optional<RunEnd> afterLine(Machine& machine, RunDisplay& display, MoveResult moved) {
    MachineState& s = machine.state;
    if (moved == MoveResult::RefusedRange) undoRefusedTarget(s);
    machine.pump.processPendingEvents();
    if (moved == MoveResult::Aborted || machine.flags.abortRequested) return RunEnd::Aborted;
    if (moved == MoveResult::RefusedRange) return RunEnd::MoveRefused;
    // A move held by a pause (a slow-to-stop request) waits, with the rest of it kept.
    if (moved == MoveResult::Held) return RunEnd::Paused;
    if (s.stopRequested != 0) return RunEnd::Stopped;
    showTargets(s, display);
    if (machine.flags.pauseRequested) return RunEnd::Paused;  // between lines
    return std::nullopt;
}

}  // namespace

void closeProgramFile(ProgramRunner& runner) {
    runner.programFile.close();
    runner.programLines.clear();
    std::string().swap(runner.lastReadText);
}

OpenResult openProgramFile(Machine& machine, ProgramRunner& runner, ProgramFileControls& controls) {
    const std::optional<std::string> path = controls.chooseProgramFile();
    if (!path) return OpenResult::Cancelled;
    return openChosenProgram(machine.state, runner, controls, *path);
}

OpenResult openChosenProgram(MachineState& state, ProgramRunner& runner,
                             ProgramFileControls& controls, const std::string& path) {
    closeProgramFile(runner);
    runner.fileName = path;
    const bool opened = runner.programFile.open(path);
    state.lineNumber = 1;
    controls.clearCanvas();
    return opened ? OpenResult::Opened : OpenResult::OpenFailed;
}

RunReport runProgram(Machine& machine, ProgramRunner& runner, RunDisplay& display) {
    RunReport report;
    runner.lookAhead.reset();
    runner.toolChange = ToolChangeWait{};
    runner.operatorMessage.clear();
    machine.ramp.lastExitSpeed = 0.0;
    std::optional<RunEnd> end;
    while (!end) end = runPass(machine, runner, display, report.linesRun);
    report.end = *end;
    machine.state.stopRequested = 0;
    return report;
}

RunReport resumeProgram(Machine& machine, ProgramRunner& runner, RunDisplay& display) {
    RunReport report;
    std::optional<RunEnd> end;
    if (runner.toolChange.active) {
        const ToolChangeStep step = continueAfterToolChange(machine, runner.toolChange);
        // Back where the run stopped: the M6 line's own move, then the lines after it.
        end = step == ToolChangeStep::Done ? afterLine(machine, display, executeMove(machine))
                                           : waitOrAbort(machine, runner, step);
    } else if (machine.held.active) {
        end = afterLine(machine, display, resumeHeldMove(machine));
    }
    while (!end) end = runPass(machine, runner, display, report.linesRun);
    report.end = *end;
    machine.state.stopRequested = 0;
    return report;
}

void requestStop(MachineState& state) { state.stopRequested = 1; }

MoveResult executeDirectEntry(Machine& machine, ProgramRunner& runner, RunDisplay& display) {
    MachineState& s = machine.state;
    copyTargetToStart(s);
    setEntryLine(runner, display, *runner.entryLine, kLineSuffix);
    interpretEntryLine(s, *runner.entryLine);
    const MoveResult moved = executeMove(machine);
    if (moved == MoveResult::RefusedRange) undoRefusedTarget(s);
    return moved;
}

}  // namespace vorlath
