// The program check: a whole program through the interpreter and the move plan on a
// virtual clock, before anything moves. Extents, step counts, machining time, where the
// run ends, and the warnings of check_warnings.h.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "check/check_warnings.h"
#include "check/port_edge_count.h"
#include "check/ramped_time.h"
#include "check/run_report.h"
#include "core/machine/machine_state.h"
#include "gcode/move_record.h"

namespace vorlath {

struct CheckWarning {
    int32_t line = 0;  // 1-based; no-end names the last line (0 for an empty program)
    WarningCode code = WarningCode::UnknownWord;
};

// One move of the run as the check follows it: machine positions in steps after the move
// (beyond the 32-bit wrap) and the machining time from the start of the run to its end.
struct CheckedMove {
    int32_t line = 0;
    std::array<int64_t, 3> to{};
    int64_t elapsedUs = 0;
};
using MoveObserver = std::function<void(const CheckedMove&)>;

// Why the run of one Start ends.
enum class CheckEnd {
    EndWord,       // a line's M2 (as the interpreter reads it) stopped the run
    EndOfProgram,  // the file ended without one
    MoveRefused,   // a line's move was out of range: the run stops there, nothing moved
};

// A tool change the run stops for: its line, the tool named (-1: none) and the text of the
// latest operator message "(MSG, text)" at or before its line (empty: none).
struct ToolChangeRow {
    int32_t line = 0;
    int32_t tool = -1;
    std::string message;
};

struct ProgramCheckReport {
    // What a dry run of one Start would report (`vorlath-sim PROGRAM`), field by field.
    DryRunReport run;
    int64_t lines = 0;  // lines of the file, run or not
    // [axis][0] minimum, [axis][1] maximum of X, Y, Z in mm over the run, start included:
    // machine positions (steps times step size, to four decimals), so the scale is applied
    // and an unusable axis stays at 0. Positions are followed beyond the step counters'
    // 32-bit wrap.
    std::array<std::array<double, 2>, 3> extentsMm{};
    int32_t endLine = 0;  // the line the run ends on (0: an empty program)
    CheckEnd end = CheckEnd::EndOfProgram;
    int64_t stepsMade = 0;  // steps of all axes together (not edges: see DryRunReport::steps)
    // The lines that run (1..endLine), one warning per code and line, by line then code.
    std::vector<CheckWarning> warnings;
    // One per ToolChange warning, in the same order.
    std::vector<ToolChangeRow> toolChanges;
    bool cancelled = false;  // the caller's cancel flag stopped the check; the rest is partial
};

// Line by line: feed every line of the file in order (without its line break), then call
// finish once. Lines after the end of the run are only counted. Memory: the warnings
// (8 bytes each) and the longest line, never the program.
//
// Positions, step counts, edges and time come in closed form (countMove, PortEdgeCount),
// a constant cost per line whatever the length of its moves and the wiring; tests prove
// them equal to stepping the core over programs, machines and scales. The time is exact
// while the virtual clock stays below 2^53 us (285 years of machining); beyond it the
// stepping clock's double arithmetic rounds, and the check's sum saturates at the int64
// range.
class ProgramCheck {
public:
    // `startUp`: the machine record the run starts from: as the controller's start-up
    // leaves it (settings, scale, step sizes, step delay, positions 0), or the machine's
    // record as it stands (targets and positions carry into the first line, as they do
    // for Start). The check then opens the program (lineNumber 1) and starts without a
    // pending stop; the readouts start at "0.0000".
    explicit ProgramCheck(const MachineState& startUp);
    ProgramCheck(const ProgramCheck&) = delete;
    ProgramCheck& operator=(const ProgramCheck&) = delete;

    // Called after every move that makes steps, in order; the report is the same with or
    // without one. Lets a caller draw the path without the check keeping it.
    void setMoveObserver(MoveObserver observer) { observer_ = std::move(observer); }

    void addLine(std::string_view line);
    bool runEnded() const { return ended_; }
    ProgramCheckReport finish();

private:
    void runLine(int32_t number, std::string_view line);
    void noteWarnings(int32_t number, WarningSet found);
    void noteToolChange(const MoveRecord& record, std::string_view line);
    void account(const std::array<int64_t, 3>& moved, const std::array<int64_t, 3>& takeUp);
    void noteMove(int32_t number, const std::array<int64_t, 3>& moved,
                  const std::array<int64_t, 3>& takeUp);
    void endRun(int32_t number, CheckEnd end);

    MachineState state_;
    LineWarningScanner scanner_;
    ProgramCheckReport report_;
    PortEdgeCount edges_;                 // rising edges of the port's data bits
    std::array<int64_t, 3> unwrapped_{};  // positions in steps without the 32-bit wrap
    std::array<std::array<int64_t, 2>, 3> extentSteps_{};
    std::array<double, 3> readoutValues_{};  // what each readout text formats
    bool ended_ = false;
    MoveObserver observer_;
    // With ramps, a move's time is known once the moves read ahead after it are; with an
    // observer, the moves wait here for it, in order.
    std::optional<RampedTime> ramped_;
    std::deque<CheckedMove> untimed_;
    std::string lastMessage_;                // the latest operator message the run passed
    std::array<int64_t, 3> takeUpBefore_{};  // the record's take-up pulses at the start
};

// How a caller off the window thread follows and stops a check of a file.
struct CheckProgress {
    const std::atomic<bool>* cancel = nullptr;  // read every `everyLines` lines
    // Called every `everyLines` lines and once at the end with lines and bytes read so far
    // (bytes count one line break per line, so a CR LF file reads slightly short).
    std::function<void(int64_t lines, int64_t bytes)> onProgress;
    int32_t everyLines = 65536;
    MoveObserver onMove;  // see ProgramCheck::setMoveObserver
};

// Checks the program file at `path` (regular files only, as Open reads them). The report,
// or a one-line message when the file cannot be read.
std::variant<ProgramCheckReport, std::string> checkProgramFile(const std::string& path,
                                                               const MachineState& startUp,
                                                               const CheckProgress& progress = {});

}  // namespace vorlath
