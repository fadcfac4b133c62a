// The program check: Start's passes without the steps, on the counts of countMove.
#include "check/program_check.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "check/counted_move.h"
#include "core/machine/step_output.h"
#include "core/millimetre_text.h"
#include "gcode/interpreter.h"
#include "gcode/program_lines.h"
#include "platform/line_reader.h"
#include "platform/simulated_port.h"

namespace vorlath {

namespace {

int64_t saturatingAdd(int64_t a, int64_t b) {
    return a > std::numeric_limits<int64_t>::max() - b ? std::numeric_limits<int64_t>::max()
                                                       : a + b;
}

double toMillimetres(int64_t steps, float stepSizeMm) {
    return std::round(static_cast<double>(steps) * stepSizeMm * 1e4) / 1e4;
}

}  // namespace

ProgramCheck::ProgramCheck(const MachineState& startUp)
    : state_(startUp),
      scanner_(isOutputPin(startUp.settings.io.outputPin), startUp.settings.pauses,
               startUp.settings.toolChange.enabled),
      edges_(startUp.settings) {
    state_.lineNumber = 1;     // Open
    state_.stopRequested = 0;  // the program's own run, not the one line a pending stop allows
    report_.run.programPauses = startUp.settings.pauses.programPauses;
    for (int a = 0; a < kAxisCount; ++a) {
        takeUpBefore_[static_cast<std::size_t>(a)] = startUp.backlash.takeUpTotal[a];
        unwrapped_[a] = startUp.position[a];
        extentSteps_[a] = {unwrapped_[a], unwrapped_[a]};
    }
    if (startUp.settings.ramps.anyOn()) {
        ramped_.emplace([this](int64_t line, int64_t elapsedUs) {
            report_.run.elapsedUs = elapsedUs;
            // Moves wait here only for an observer (one move a line).
            if (untimed_.empty() || untimed_.front().line != line) return;
            CheckedMove move = untimed_.front();
            untimed_.pop_front();
            move.elapsedUs = elapsedUs;
            observer_(move);
        });
    }
}

// Every line is counted, even after the run ended, so `lines` is the file's length. A line past
// ProgramLines::kMaxLines ends the run at that limit as an end of program, since the runner holds
// no more.
void ProgramCheck::addLine(std::string_view line) {
    ++report_.lines;
    if (ended_) return;
    if (report_.lines > ProgramLines::kMaxLines) {  // the runner keeps no more lines
        endRun(ProgramLines::kMaxLines, CheckEnd::EndOfProgram);
        return;
    }
    const auto number = static_cast<int32_t>(report_.lines);
    // The scanner's rows for this line are pushed before runLine can push a tool-change row, so
    // within a line those rows come first.
    noteWarnings(number, scanner_.scan(line));
    runLine(number, line);
}

// One pass of runProgram: interpret the line (start = target, then its words), move.
void ProgramCheck::runLine(int32_t number, std::string_view line) {
    MachineState& s = state_;
    // The record opened at 1, so after k lines have run it reads 1 + k.
    s.lineNumber += 1;
    const MoveRecord record = interpretLine(s, number, line);
    noteToolChange(record, line);
    AxisSteps moved{};
    AxisSteps takeUp{};
    // Fills the signed steps of each axis and the take-up pulses of the move in closed form,
    // without stepping.
    const MoveResult result = countMove(s, moved, takeUp);
    report_.run.linesRun += 1;
    // A refused move resets the targets to the starts, so nothing is counted as moved. The line
    // still counts in linesRun.
    if (result == MoveResult::RefusedRange) {
        for (int a = 0; a < kAxisCount; ++a) s.target[a] = s.start[a];
        endRun(number, CheckEnd::MoveRefused);
        return;
    }
    // account must come before noteMove. It advances unwrapped_, and noteMove hands that to the
    // observer as the position after the move.
    account(moved, takeUp);
    noteMove(number, moved, takeUp);
    // M2 is checked only after the move is counted, so the end line's own move is still in the
    // totals.
    if (s.stopRequested != 0) {
        endRun(number, CheckEnd::EndWord);
        return;
    }
    // On a line that goes on, every readout shows the target. On the end line, the readouts of the
    // axes that moved keep the positions account set.
    for (int a = 0; a < kAxisCount; ++a) readoutValues_[a] = s.target[a];  // showTargets
    // The run pauses after this line and is taken to go on at once.
    if (asksPause(record, s.settings.pauses)) ++report_.run.pauses;
}

// A message is remembered for the tool changes after it; a change the run stops for gets its
// info row, after the scanner's rows of the line.
void ProgramCheck::noteToolChange(const MoveRecord& record, std::string_view line) {
    // Every message line replaces the remembered text, even one without a tool change. Text that
    // does not parse leaves it empty.
    if (record.hasMessage) lastMessage_ = operatorMessageOf(line).value_or(std::string_view());
    if (!asksToolChange(record, state_.settings.toolChange)) return;
    // The warning and the row are pushed together, so toolChanges pairs one to one with the
    // ToolChange warnings.
    report_.warnings.push_back({record.line, WarningCode::ToolChange});
    report_.toolChanges.push_back({record.line, record.tool, lastMessage_});
}

void ProgramCheck::noteMove(int32_t number, const std::array<int64_t, 3>& moved,
                            const std::array<int64_t, 3>& takeUp) {
    // A move without steps reaches neither the observer nor the ramp planner.
    if (moved[0] == 0 && moved[1] == 0 && moved[2] == 0) return;
    if (!ramped_) {
        // Without ramps, account has already added this move's time, so the observer gets it at
        // once.
        if (observer_) observer_(CheckedMove{number, unwrapped_, report_.run.elapsedUs});
        return;
    }
    // With ramps, the move waits in untimed_ until the callback set up in the constructor gets its
    // time. It is queued only when an observer is set.
    if (observer_) untimed_.push_back(CheckedMove{number, unwrapped_, 0});
    // X and Y take-up are summed because they share the interpolated X/Y part; Z is timed as its
    // own part.
    ramped_->addMove(state_, moved[0], moved[1], moved[2], number, takeUp[0] + takeUp[1],
                     takeUp[2]);
}

void ProgramCheck::noteWarnings(int32_t number, WarningSet found) {
    for (int code = 0; code < kWarningCodeCount; ++code) {
        // Bit `code` of the set stands for that warning code. Codes are walked upward, so within a
        // line the rows come out in code order. For example, 0b101 gives codes 0 and 2.
        if ((found >> code) & 1u)
            report_.warnings.push_back({number, static_cast<WarningCode>(code)});
    }
}

// Steps, time, extents and the readouts the step routine leaves for one move.
void ProgramCheck::account(const std::array<int64_t, 3>& moved,
                           const std::array<int64_t, 3>& takeUp) {
    edges_.addMove(moved, takeUp);
    int64_t steps = 0;
    int64_t pulses = 0;  // steps and take-up pulses: each takes a step's time
    for (int a = 0; a < kAxisCount; ++a) {
        const int64_t count = std::llabs(moved[a]);
        steps += count;
        pulses += count + takeUp[static_cast<std::size_t>(a)];
        // An axis that did not move keeps its readout and its extents.
        if (count == 0) continue;
        unwrapped_[a] += moved[a];
        extentSteps_[a][0] = std::min(extentSteps_[a][0], unwrapped_[a]);
        extentSteps_[a][1] = std::max(extentSteps_[a][1], unwrapped_[a]);
        // The readout is formatted from the record's position, while the extents follow the
        // unwrapped count.
        readoutValues_[a] = static_cast<double>(state_.position[a]) * state_.stepSizeMm[a];
    }
    report_.stepsMade += steps;
    if (ramped_) return;  // timed by noteMove
    // Two delays of stepDelayUs per step; the virtual clock adds each exactly.
    const int64_t delayUs = std::max<int32_t>(state_.stepDelayUs, 0);
    const int64_t perStep = 2 * delayUs;
    const int64_t moveUs = perStep == 0 ? 0
                           : pulses > std::numeric_limits<int64_t>::max() / perStep
                               ? std::numeric_limits<int64_t>::max()
                               : pulses * perStep;
    report_.run.elapsedUs = saturatingAdd(report_.run.elapsedUs, moveUs);
}

void ProgramCheck::endRun(int32_t number, CheckEnd end) {
    ended_ = true;
    // Closing the chain times every waiting move, which fires the callback for each. The total is
    // then read back, with the last part's trailing phase included.
    if (ramped_) {
        ramped_->endChain();
        report_.run.elapsedUs = ramped_->elapsedUs();
    }
    report_.end = end;
    report_.endLine = number;
}

// finish is called once; it moves report_ out. A run that never ended closes at the last line
// read, capped at kMaxLines.
ProgramCheckReport ProgramCheck::finish() {
    if (!ended_) {
        endRun(static_cast<int32_t>(std::min<int64_t>(report_.lines, ProgramLines::kMaxLines)),
               CheckEnd::EndOfProgram);
    }
    if (report_.end == CheckEnd::EndOfProgram) {
        // Before a tool change of the same line: the rows stay ordered by line, then code.
        std::vector<CheckWarning>& rows = report_.warnings;
        auto at = rows.end();
        while (at != rows.begin() && std::prev(at)->line == report_.endLine &&
               std::prev(at)->code > WarningCode::NoEnd) {
            --at;
        }
        rows.insert(at, {report_.endLine, WarningCode::NoEnd});
    }
    const MachineState& s = state_;
    DryRunReport& run = report_.run;
    run.backend = kSimulatedPortName;
    run.lineNumber = s.lineNumber;
    run.stopRequested = 0;  // every end of a run clears it
    run.stepDelayUs = s.stepDelayUs;
    if (s.settings.backlash.anyOn()) {
        run.backlash = true;
        for (std::size_t i = 0; i < 3; ++i) {
            // Only the pulses this run added are reported: the record's total minus its total at
            // the start.
            run.backlashSteps[i] = s.backlash.takeUpTotal[i] - takeUpBefore_[i];
        }
    }
    if (ramped_) {
        run.ramped = true;
        for (std::size_t i = 0; i < 2; ++i) {
            run.rampPeakStepsPerS[i] = std::llround(ramped_->peakStepsPerS()[i]);
        }
    }
    for (int a = 0; a < kAxisCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        run.position[i] = s.position[a];
        run.target[i] = s.target[a];
        run.readouts[i] = formatMillimetres(readoutValues_[i]);
        // Per-axis steps are the rising edges on the axis's step-pin bit, which can differ from
        // stepsMade.
        run.steps[i] = edges_.risingEdges(bitOfPin(s.settings.axis[a].stepPin));
        report_.extentsMm[i] = {toMillimetres(extentSteps_[i][0], s.stepSizeMm[a]),
                                toMillimetres(extentSteps_[i][1], s.stepSizeMm[a])};
    }
    return std::move(report_);
}

std::variant<ProgramCheckReport, std::string> checkProgramFile(const std::string& path,
                                                               const MachineState& startUp,
                                                               const CheckProgress& progress) {
    LineReader reader;
    if (!reader.open(path)) return "cannot read program " + path;
    ProgramCheck check(startUp);
    if (progress.onMove) check.setMoveObserver(progress.onMove);
    std::string line;
    int64_t lines = 0;
    int64_t bytes = 0;
    // A count of zero or less is treated as 1, so progress is reported after every line.
    const int32_t every = std::max(progress.everyLines, 1);
    while (reader.readLine(line)) {
        check.addLine(line);
        ++lines;
        // One byte is added per line for its break, as if every line ended in a single LF.
        bytes += static_cast<int64_t>(line.size()) + 1;
        if (lines % every != 0) continue;
        if (progress.onProgress) progress.onProgress(lines, bytes);
        // A cancel is seen only when the progress count comes round. The partial report is
        // finished as an end of program and flagged cancelled.
        if (progress.cancel != nullptr && progress.cancel->load(std::memory_order_relaxed)) {
            ProgramCheckReport partial = check.finish();
            partial.cancelled = true;
            return partial;
        }
    }
    if (progress.onProgress) progress.onProgress(lines, bytes);
    return check.finish();
}

}  // namespace vorlath
