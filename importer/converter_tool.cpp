// The converter's tool words: spindle, laser and pen switches, tool changes and pauses.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "importer/converter_state.h"

namespace vorlath::import_detail {

// S, T, M3/M4/M5, M6, M7-M9, M17/M18/M84 and M300.
Problem Converter::toolWords(const LineWords& w, LineContext& ctx) {
    const bool before = toolOn();
    const bool pen = std::find(w.m.begin(), w.m.end(), mcodes::kPen) != w.m.end();
    std::string what;
    if (w.has('S') && !pen) {
        ctx.use('S');
        const double speed = w.value('S');
        what = joined("S", numberText(speed));
        if (spindleSpeed_ > 0.0 && speed > 0.0 && speed != spindleSpeed_) {
            ctx.said.push_back({NoteCode::SpindleSpeedNotKept, {what}});
        }
        spindleSpeed_ = speed;
    }
    for (int m : w.m) {
        if (m == mcodes::kSpindleCw || m == mcodes::kSpindleCcw) spindleOn_ = true;
        if (m == mcodes::kSpindleOff) spindleOn_ = false;
        if (m == mcodes::kMist || m == mcodes::kFlood || m == mcodes::kCoolantOff)
            ctx.said.push_back({NoteCode::CoolantNotKept, {mName(m)}});
        if (m >= mcodes::kSpindleCw && m <= mcodes::kSpindleOff)
            what += joined(what.empty() ? "" : " ", mName(m));
        if (m == mcodes::kPen) {
            ctx.use('S');
            // The pen-plotter convention: S30 lowers the pen, S50 lifts it, S255 switches the
            // servo off and leaves the pen where it is.
            const double s = w.value('S');
            if (!w.has('S') || (s != 30.0 && s != 50.0 && s != 255.0)) {
                return NoteMessage{NoteCode::PenNeedsS};
            }
            if (s != 255.0) penDown_ = s == 30.0;
            what = joined("M300 S", numberText(s));
        }
        // Motors on and off (plotters, printer firmware): this machine has no enable line.
        if (m == mcodes::kMotorsOn || m == mcodes::kMotorsOff || m == mcodes::kSteppersOff)
            ctx.said.push_back({NoteCode::MotorsDropped, {mName(m)}});
        if (m != mcodes::kPause && m != mcodes::kOptionalPause && m != mcodes::kEnd &&
            m != mcodes::kEndRewind && m != mcodes::kPen && m != mcodes::kMotorsOn &&
            m != mcodes::kMotorsOff && m != mcodes::kSteppersOff &&
            (m < mcodes::kSpindleCw || m > mcodes::kCoolantOff)) {
            return NoteMessage{NoteCode::NotSupported, {mName(m)}};
        }
    }
    const bool change = std::find(w.m.begin(), w.m.end(), mcodes::kToolChange) != w.m.end();
    if (w.has('T') || change) {
        ctx.use('T');
        if (options_.keepToolChanges) {
            if (Problem p = keptToolChange(w, change, ctx)) return p;
            return toolSwitch(before, toolOn(), what, ctx);
        }
        std::string tool = w.has('T') ? joined("T", numberText(w.value('T'))) : "";
        if (change) tool += std::string(tool.empty() ? "" : " ") + "M6";
        stopEvent(StopKind::ToolChange, tool, ctx);
    }
    return toolSwitch(before, toolOn(), what, ctx);
}

Problem Converter::toolSwitch(bool before, bool after, const std::string& what, LineContext& ctx) {
    if (before == after) {
        if (!what.empty() && ctx.said.empty())
            ctx.said.push_back({NoteCode::ToolStateUnchanged, {what}});
        return std::nullopt;
    }
    if (options_.keepToolSwitches) {
        // The machine's output pin does the switching: every change is written where it
        // happens, between the moves around it.
        const char* code = after ? "M3" : "M5";
        if (!path_.output().codeLine(code)) {
            return NoteMessage{NoteCode::TooManyLines, {std::to_string(path_.output().maxLines())}};
        }
        ctx.transformed = true;
        ctx.said.push_back({NoteCode::ToolSwitchKept, {what, code}});
        return std::nullopt;
    }
    if (options_.toolHeights) {
        // Off lifts at once, so the tool never stays down at the end; on lowers at the next
        // cutting move, so travel before it stays up.
        ctx.transformed = true;
        const int64_t linesBefore = path_.linesWritten();
        if (after) {
            linesAtToolOn_ = linesBefore;
            ctx.said.push_back({NoteCode::ToolOnLowersAtNextCut, {what, numberText(toolZ())}});
            return std::nullopt;
        }
        if (linesAtToolOn_ == linesBefore) return markDot(what, ctx);
        ctx.said.push_back({NoteCode::ToolOffLifts, {what, numberText(toolZ())}});
        const Point3& at = path_.position();
        Problem p = path_.travel({at[0], at[1], toolZ()});
        return p ? p : afterMoves(linesBefore, false);
    }
    if (after && firstToolOn_ == 0) firstToolOn_ = ctx.number;
    if (!cutYet_) {
        ctx.said.push_back(
            {after ? NoteCode::ToolOnBeforeFirstCut : NoteCode::ToolOffBeforeFirstCut, {what}});
    } else if (after) {
        return toolOnAgain(what, ctx);
    } else {
        toolOff_ = ToolOff{{ctx.number, {NoteCode::ToolOffBetweenCuts, {what}}},
                           report_.notes.size(),
                           path_.position()};
        ctx.said.push_back({NoteCode::ToolOffAfterLastCut, {what}});
    }
    return std::nullopt;
}

// A tool switched on and off again with nothing written between (a laser or pen dot:
// "S1000", "G4 P0.5", "S0"): the point is marked, down to the tool-on height and back up.
Problem Converter::markDot(const std::string& what, LineContext& ctx) {
    const int64_t linesBefore = path_.linesWritten();
    const Point3 at = path_.position();
    const ToolHeights& heights = *options_.toolHeights;
    ctx.said.push_back(
        {NoteCode::DotMarked, {what, numberText(heights.downMm), numberText(heights.upMm)}});
    if (Problem p = path_.cut({at[0], at[1], heights.downMm})) return p;
    if (Problem p = path_.travel({at[0], at[1], heights.upMm})) return p;
    return afterMoves(linesBefore, true);
}

// A tool on again between cuts. When Z rose above where it was switched off before any X/Y
// travel (a spindle program between two operations), the tool may as well keep running: both
// switches are dropped, and the off line's note says so. Otherwise the switches stood for Z
// moves.
Problem Converter::toolOnAgain(const std::string& what, LineContext& ctx) {
    if (!toolOff_) return NoteMessage{NoteCode::ToolOnBetweenCuts, {what}};
    if (!toolOff_->lifted) {
        refusalLine_ = toolOff_->pending.line;
        return toolOff_->pending.reason;
    }
    ImportNote& offNote = report_.notes[toolOff_->noteIndex];
    for (NoteMessage& message : offNote.messages) {
        if (message.code == NoteCode::ToolOffAfterLastCut)
            message.code = NoteCode::ToolOffLeftRunning;
    }
    offNote.text = englishText(offNote.messages);
    ctx.said.push_back({NoteCode::ToolOnAgainDropped, {what}});
    toolOff_.reset();
    return std::nullopt;
}

// T and M6 on a machine that stops for tool changes: a T word chooses the tool, M6 is
// written as a line of its own, before the line's moves, naming the tool chosen.
Problem Converter::keptToolChange(const LineWords& w, bool change, LineContext& ctx) {
    std::string word;
    if (w.has('T')) {
        const double tool = w.value('T');
        word = joined("T", numberText(tool));
        if (!(tool >= 0.0 && tool <= 99999.0 && tool == std::trunc(tool))) {
            return NoteMessage{NoteCode::ToolNumberNotWhole, {word}};
        }
        chosenTool_ = static_cast<int64_t>(tool);
        if (!change) {
            ctx.said.push_back({NoteCode::ToolChosen, {word}});
            return std::nullopt;
        }
    }
    const std::string code =
        chosenTool_ ? "T" + std::to_string(*chosenTool_) + " M6" : std::string("M6");
    word += std::string(word.empty() ? "" : " ") + "M6";
    if (!path_.output().codeLine(code)) {
        return NoteMessage{NoteCode::TooManyLines, {std::to_string(path_.output().maxLines())}};
    }
    if (!w.has('T') && chosenTool_) ctx.transformed = true;  // the tool comes from an earlier line
    ctx.said.push_back({NoteCode::ToolChangeKept, {word, code}});
    return std::nullopt;
}

namespace {

// Whether the controller reads nothing in "(MSG, text)": printable ASCII without the
// letters it takes as coordinates (X, Y, Z anywhere in a word) and without a G, M or T
// followed by a digit (G0/G1 anywhere, M0 to M6 and tool numbers as words).
bool messageIsInert(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < 0x20 || c > 0x7E || c == 'X' || c == 'Y' || c == 'Z') return false;
        const bool digitNext = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        if ((c == 'G' || c == 'M' || c == 'T') && digitNext) return false;
    }
    return true;
}

}  // namespace

// "(MSG, text)": written as it stands, before the line's own codes and moves, so the run
// reaches it before a pause or tool change of the same line.
Problem Converter::operatorMessage(const std::string& text, LineContext& ctx) {
    if (text.empty()) return std::nullopt;
    if (!messageIsInert(text)) {
        ctx.said.push_back({NoteCode::MessageNotKept});
        return std::nullopt;
    }
    if (!path_.output().codeLine("(MSG, " + text + ")")) {
        return NoteMessage{NoteCode::TooManyLines, {std::to_string(path_.output().maxLines())}};
    }
    ctx.said.push_back({NoteCode::MessageKept});
    return std::nullopt;
}

// M0 / M1: kept as lines of their own for a machine that pauses at them; otherwise a stop
// event like a tool change.
Problem Converter::pauseWord(int m, LineContext& ctx) {
    if (!options_.keepPauses) {
        stopEvent(StopKind::Pause, mName(m), ctx);
        return std::nullopt;
    }
    if (!path_.output().codeLine(m == mcodes::kPause ? "M0" : "M1")) {
        return NoteMessage{NoteCode::TooManyLines, {std::to_string(path_.output().maxLines())}};
    }
    ctx.said.push_back({NoteCode::PauseKept, {mName(m)}});
    return std::nullopt;
}

// Pauses and tool changes: dropped before the first move (the operator mounts the tool
// before starting) and after the last; refused in between.
void Converter::stopEvent(StopKind kind, const std::string& what, LineContext& ctx) {
    const bool pause = kind == StopKind::Pause;
    if (path_.linesWritten() == 0) {
        ctx.said.push_back(
            {pause ? NoteCode::PauseBeforeFirstMove : NoteCode::ToolChangeBeforeFirstMove, {what}});
        return;
    }
    pendingStop_ = Pending{
        ctx.number, {pause ? NoteCode::PauseMidProgram : NoteCode::ToolChangeMidProgram, {what}}};
    ctx.said.push_back(
        {pause ? NoteCode::PauseAfterLastMove : NoteCode::ToolChangeAfterLastMove, {what}});
}

}  // namespace vorlath::import_detail
