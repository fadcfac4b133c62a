// The program runner and direct entry: Open, Start, Stop and Enter of the main window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/machine/machine.h"
#include "core/machine/move.h"
#include "gcode/program_file_controls.h"
#include "gcode/program_lines.h"
#include "gcode/run_display.h"
#include "gcode/run_look_ahead.h"
#include "gcode/tool_change_stop.h"
#include "platform/line_reader.h"

namespace vorlath {

// The runner's record; one per process, beside the Machine. The run-control fields
// `lineNumber` and `stopRequested` live in MachineState because the interpreter writes them.
//
// Texts are byte strings: program lines exactly as read from the file (the system's 8-bit
// encoding; G-code words are ASCII), typed texts as UTF-8.
struct ProgramRunner {
    ProgramLines programLines;  // every line read from programFile so far, from line 1
    LineReader programFile;     // the open program; closed before any file is opened
    std::string lastReadText;   // the buffer of the last read (a long line's is given back)
    // The entry box's line, which the interpreter reads: what the operator typed (the window
    // hands it over at Start and Enter), then the line last run with its " \r\n". Shared with
    // the display that shows it; a line once shown never changes, each change is a new one.
    std::shared_ptr<const std::string> entryLine = std::make_shared<const std::string>();
    // The open program's full path (the file-name box); empty means none.
    std::string fileName;
    RunLookAhead lookAhead;  // the lines read ahead and their plan (ramps only)
    // The tool change the run waits at (active), between its stop and 继续 or 停止.
    ToolChangeWait toolChange;
    // The text of the last "(MSG, text)" comment the run has reached (where pauses or tool
    // change are on): shown when reached and again at the pauses after it.
    std::string operatorMessage;
};

// Closes the open program and gives back its lines and read buffer: before a file is
// opened, at 文件 -> 关闭 and at the exit.
void closeProgramFile(ProgramRunner& runner);

enum class OpenResult {
    Opened,      // file open, old lines dropped, lineNumber 1, canvas cleared
    OpenFailed,  // the same, but the file could not be opened: every Start ends at once
    Cancelled,   // the dialog was cancelled: nothing changed
};

// Menu "打开(&O)" and toolbar button 0: asks the window for a file (the dialog), then
// openChosenProgram. The caller sees to it that no motion runs, before the dialog and after
// it (the dialog is modal and the window's events run meanwhile).
OpenResult openProgramFile(Machine& machine, ProgramRunner& runner, ProgramFileControls& controls);

// The file chosen in the dialog: drops the old lines, keeps `path` as fileName, opens the
// file, sets lineNumber to 1 and clears the canvas; the window then shows the path and sets
// its caption. Opened or OpenFailed.
OpenResult openChosenProgram(MachineState& state, ProgramRunner& runner,
                             ProgramFileControls& controls, const std::string& path);

// Why a Start came back.
enum class RunEnd {
    EntryIsM2,     // the entry line was exactly "M2"
    NoProgram,     // fileName was empty
    Stopped,       // stopRequested was set after a line (Stop, or an M2 line)
    EndOfProgram,  // no line lineNumber: the file ended without M2 (lineNumber stays one
                   // past the last line, so a further Start runs nothing until the next open)
    MoveRefused,   // a line's move was out of range: nothing moved, target put back to start
    Aborted,       // the window is closing
    Paused,        // pauseRequested: the run waits at its line (a move part-way is held),
                   // or at a tool change (runner.toolChange.active)
};

struct RunReport {
    RunEnd end = RunEnd::Stopped;
    int32_t linesRun = 0;  // program lines executed by this Start
};

// Start button. Runs from line lineNumber, one line per pass: read one more file line into
// programLines, make line lineNumber plus " \r\n" the entry line and show it and its number,
// lineNumber += 1, interpret the line once (interpretLine: start = target, then its words;
// with ramps the look-ahead has read it already), move, dispatch events, end on a stop
// request or an M0/M1 pause, else show the targets in the readouts. An M6 where tool change is
// on stops before the line's move instead (stopForToolChange) and the run waits (Paused with
// runner.toolChange active). stopRequested is 0
// after every end. A stop pending from before the Start lets exactly one line run.
RunReport runProgram(Machine& machine, ProgramRunner& runner, RunDisplay& display);

// 继续 after a pause: finishes the held move, if any (resumeHeldMove: the safe way back to
// the paused point first), or at a tool change the touch-off where asked and the way back
// (continueAfterToolChange) and the M6 line's move, then goes on from line lineNumber as runProgram
// does; the report counts the lines run by this call.
RunReport resumeProgram(Machine& machine, ProgramRunner& runner, RunDisplay& display);

// Stop button: asks the run to end after its current line; pending when no run is active.
void requestStop(MachineState& state);

// Enter: runs the entry line. start = target, " \r\n" appended to the entry line (which is
// shown), the entry line interpreted and the move run. An out-of-range move puts target back
// to start, so the next line plans from where the tool is. Which key asks for it is the
// window's business.
MoveResult executeDirectEntry(Machine& machine, ProgramRunner& runner, RunDisplay& display);

}  // namespace vorlath
