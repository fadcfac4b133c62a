// The converter's tool words: spindle, laser and pen switches, tool changes and pauses.

#include <algorithm>
#include <string_view>

#include "importer/converter_state.h"

namespace vorlath::import_detail {

// The note of a tool switched off after a cut; rewritten when the tool comes on again above
// where it went off, so both places use this one text.
constexpr std::string_view kToolOffDropped = "tool off after the last cut, dropped";

// S, T, M3/M4/M5, M6, M7-M9 and M300.
Problem Converter::toolWords(const LineWords& w, LineContext& ctx) {
    const bool before = toolOn();
    const bool pen = std::find(w.m.begin(), w.m.end(), 300) != w.m.end();
    std::string what;
    if (w.has('S') && !pen) {
        ctx.use('S');
        const double speed = w.value('S');
        what = joined("S", numberText(speed));
        if (spindleSpeed_ > 0.0 && speed > 0.0 && speed != spindleSpeed_) {
            ctx.said.push_back(what + ": spindle speed not kept");
        }
        spindleSpeed_ = speed;
    }
    for (int m : w.m) {
        if (m == 3 || m == 4) spindleOn_ = true;
        if (m == 5) spindleOn_ = false;
        if (m == 7 || m == 8 || m == 9) ctx.said.push_back(mName(m) + ": coolant not kept");
        if (m >= 3 && m <= 5) what += joined(what.empty() ? "" : " ", mName(m));
        if (m == 300) {
            ctx.use('S');
            // The pen-plotter convention: S30 lowers the pen, S50 lifts it, S255 switches the
            // servo off and leaves the pen where it is.
            const double s = w.value('S');
            if (!w.has('S') || (s != 30.0 && s != 50.0 && s != 255.0)) {
                return std::string("M300 needs S30 (pen down), S50 (pen up) or S255 (servo off)");
            }
            if (s != 255.0) penDown_ = s == 30.0;
            what = joined("M300 S", numberText(s));
        }
        if (m == 18 || m == 84) stopEvent(mName(m) + " motors off", ctx);
        if (m != 0 && m != 1 && m != 2 && m != 30 && m != 300 && m != 18 && m != 84 &&
            (m < 3 || m > 9)) {
            return mName(m) + " is not supported";
        }
    }
    const bool change = std::find(w.m.begin(), w.m.end(), 6) != w.m.end();
    if (w.has('T') || change) {
        ctx.use('T');
        std::string tool = w.has('T') ? joined("T", numberText(w.value('T'))) : "";
        if (change) tool += std::string(tool.empty() ? "" : " ") + "M6";
        stopEvent(tool + " tool change", ctx);
    }
    return toolSwitch(before, toolOn(), what, ctx);
}

Problem Converter::toolSwitch(bool before, bool after, const std::string& what, LineContext& ctx) {
    if (before == after) {
        if (!what.empty() && ctx.said.empty()) ctx.said.push_back(what + ": tool state unchanged");
        return std::nullopt;
    }
    const std::string state = after ? "tool on" : "tool off";
    if (options_.toolHeights) {
        // Off lifts at once, so the tool never stays down at the end; on lowers at the next
        // cutting move, so travel before it stays up.
        ctx.transformed = true;
        ctx.said.push_back(what + ": " + state + ", Z to " + numberText(toolZ()) +
                           (after ? " at the next cut" : ""));
        if (after) return std::nullopt;
        const int64_t linesBefore = path_.linesWritten();
        const Point3& at = path_.position();
        Problem p = path_.travel({at[0], at[1], toolZ()});
        return p ? p : afterMoves(linesBefore, false);
    }
    if (after && firstToolOn_ == 0) firstToolOn_ = ctx.number;
    if (!cutYet_) {
        ctx.said.push_back(what + ": " + state + " before the first cut, dropped");
    } else if (after) {
        return toolOnAgain(what, ctx);
    } else {
        toolOff_ = ToolOff{{ctx.number, what + " switches the tool off between cuts without "
                                               "lifting Z; give tool-up and tool-down Z heights "
                                               "to convert it"},
                           report_.notes.size(),
                           path_.position()};
        ctx.said.push_back(what + ": " + std::string(kToolOffDropped));  // state is "tool off"
    }
    return std::nullopt;
}

// A tool on again between cuts. When Z rose above where it was switched off before any X/Y
// travel (a spindle program between two operations), the tool may as well keep running: both
// switches are dropped. Otherwise the switches stood for Z moves.
Problem Converter::toolOnAgain(const std::string& what, LineContext& ctx) {
    if (!toolOff_) {
        return what +
               " switches the tool on between cuts; give tool-up and tool-down Z heights "
               "to convert it";
    }
    if (!toolOff_->lifted) {
        refusalLine_ = toolOff_->pending.line;
        return toolOff_->pending.reason;
    }
    std::string& offNote = report_.notes[toolOff_->noteIndex].text;
    const std::size_t at = offNote.find(kToolOffDropped);
    if (at != std::string::npos) {
        offNote.replace(at, kToolOffDropped.size(),
                        "tool off between cuts with Z lifted, left running");
    }
    ctx.said.push_back(what + ": tool on again, dropped");
    toolOff_.reset();
    return std::nullopt;
}

// Pauses and tool changes: dropped before the first move (the operator mounts the tool
// before starting) and after the last; refused in between.
void Converter::stopEvent(const std::string& what, LineContext& ctx) {
    if (path_.linesWritten() == 0) {
        ctx.said.push_back(what + " before the first move, dropped");
        return;
    }
    pendingStop_ = Pending{ctx.number, what + " in mid-program: the controller cannot stop for it"};
    ctx.said.push_back(what + " after the last move, dropped");
}

}  // namespace vorlath::import_detail
