// Lines read ahead once into move records, their moves planned as they arrive.
#include "gcode/run_look_ahead.h"

#include <cstring>

#include "core/machine/move.h"
#include "gcode/interpreter.h"

namespace vorlath {

namespace {

// The look-ahead view of the move from start to target of `state`; nothing when the move is
// refused (the chain ends before it).
std::optional<LookAheadMove> viewOf(const MachineState& state) {
    MovePlan plan;
    if (!planMove(state, plan)) return std::nullopt;
    return lookAheadMove(state, plan.targetX - plan.startX, plan.targetY - plan.startY,
                         plan.targetZ - plan.startZ);
}

// Bit for bit, so that a point the interpretation would treat differently never passes.
bool samePoint(const float (&a)[kAxisCount], const float (&b)[kAxisCount]) {
    return std::memcmp(a, b, sizeof a) == 0;
}

}  // namespace

void RunLookAhead::reset() {
    records_.clear();
    planner_.clear();
    nextLine_ = 0;
    ended_ = false;
}

bool RunLookAhead::fits(const MachineState& s, int32_t line) const {
    if (records_.empty() || records_.front().line != line) return false;
    return samePoint(records_.front().start, s.target) && s.stepDelayUs == delayBeforeUs_ &&
           s.outputWanted == outputBefore_ && s.tool == toolBefore_ && tail_.scale == s.scale &&
           samePoint(tail_.stepSizeMm, s.stepSizeMm) && tail_.settings == s.settings;
}

void RunLookAhead::restartAfter(const MachineState& s, int32_t line) {
    reset();
    tail_ = s;
    nextLine_ = line + 1;
    // A stop already asked for (M2 on this line, or Stop) ends the plan with this move.
    ended_ = s.stopRequested != 0;
}

MoveRecord RunLookAhead::takeLine(Machine& machine, int32_t line, std::string_view text,
                                  const LineSource& lines) {
    MachineState& s = machine.state;
    MoveRecord record;
    if (fits(s, line)) {
        record = records_.front();
        records_.pop_front();
        applyMoveRecord(s, record);
    } else {
        record = interpretLine(s, line, text);
        restartAfter(s, line);
    }
    delayBeforeUs_ = record.stepDelayUs;
    outputBefore_ = record.outputWanted;
    toolBefore_ = record.tool;

    // A refused move or one with neither X/Y nor Z moves nothing and is not planned.
    const std::optional<LookAheadMove> current = viewOf(s);
    if (!current || !hasMotion(*current)) return record;
    if (planner_.empty() || planner_.frontTag() != line) {
        restartAfter(s, line);  // planned afresh from this move
        planner_.push(*current, line);
    }
    readAhead(lines);
    machine.ramp.entrySpeed = machine.ramp.lastExitSpeed;
    machine.ramp.exitSpeed = planner_.frontExitSpeed(machine.ramp.lastExitSpeed);
    planner_.popFront();
    return record;
}

void RunLookAhead::readAhead(const LineSource& lines) {
    while (!ended_ && !planner_.frontPlanned()) {
        const std::optional<std::string_view> text = lines(nextLine_);
        if (!text) {
            ended_ = true;
            break;
        }
        records_.push_back(interpretLine(tail_, nextLine_, *text));
        // A tool change stops the run before the line's move: the moves before it end the
        // chain at the start speed, and the line's own move is planned after the change.
        if (asksToolChange(records_.back(), tail_.settings.toolChange)) {
            ended_ = true;
            ++nextLine_;
            break;
        }
        const std::optional<LookAheadMove> move = viewOf(tail_);
        if (!move || tail_.stopRequested != 0) ended_ = true;  // the run stops after this line
        if (move && hasMotion(*move)) planner_.push(*move, nextLine_);
        ++nextLine_;
    }
}

}  // namespace vorlath
