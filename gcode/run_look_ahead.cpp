// Reading ahead on a copy of the record and planning the junctions of what follows.
#include "gcode/run_look_ahead.h"

#include <algorithm>
#include <vector>

#include "core/move.h"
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

bool hasMotion(const LookAheadMove& move) { return move.lengthMm > 0.0 || move.endsAtStart; }

}  // namespace

void RunLookAhead::reset() {
    queue_.clear();
    nextLine_ = 0;
    ended_ = false;
}

bool RunLookAhead::matches(const MachineState& s, int32_t line) const {
    if (nextLine_ == 0 || queue_.empty()) return false;
    if (!(tail_.settings == s.settings) || tail_.scale != s.scale) return false;
    const Ahead& front = queue_.front();
    return front.line == line && front.stepDelayUs == s.stepDelayUs &&
           std::equal(front.target, front.target + kAxisCount, s.target);
}

void RunLookAhead::prepare(Machine& machine, int32_t line, const LineSource& lines) {
    MachineState& s = machine.state;
    if (!s.settings.ramps.anyOn()) return;
    const std::optional<LookAheadMove> current = viewOf(s);
    // A refused move or one with neither X/Y nor Z moves nothing and is not planned.
    if (!current || !hasMotion(*current)) return;

    if (matches(s, line)) {
        queue_.pop_front();
    } else {
        // Build afresh from here; the speed the last move ended at still holds. A line that
        // stops the run (M2) ends the plan with its own move.
        reset();
        tail_ = s;
        nextLine_ = line + 1;
        ended_ = s.stopRequested != 0;
    }

    // Read ahead until enough moves are known or the chain ends.
    while (!ended_ && static_cast<int>(queue_.size()) < kLookAheadMoves) {
        const std::optional<std::string_view> text = lines(nextLine_);
        if (!text) {
            ended_ = true;
            break;
        }
        for (int a = 0; a < kAxisCount; ++a) tail_.start[a] = tail_.target[a];
        interpretProgramLine(tail_, *text);
        const std::optional<LookAheadMove> move = viewOf(tail_);
        if (!move || tail_.stopRequested != 0) ended_ = true;  // the run stops after this line
        if (move && hasMotion(*move)) {
            Ahead ahead;
            ahead.line = nextLine_;
            std::copy(tail_.target, tail_.target + kAxisCount, ahead.target);
            ahead.stepDelayUs = tail_.stepDelayUs;
            ahead.move = *move;
            queue_.push_back(ahead);
        }
        ++nextLine_;
    }

    std::vector<LookAheadMove> chain;
    chain.reserve(queue_.size() + 1);
    chain.push_back(*current);
    for (const Ahead& ahead : queue_) chain.push_back(ahead.move);
    planLookAhead(chain, machine.ramp.lastExitSpeed);
    machine.ramp.entrySpeed = machine.ramp.lastExitSpeed;
    machine.ramp.exitSpeed = chain.front().exitSpeed;
}

}  // namespace vorlath
