// Trapezoids timed move by move, with the planner's exits.
#include "check/ramped_time.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/ramps/ramp_pacer.h"
#include "platform/virtual_counter.h"

namespace vorlath {

namespace {

int64_t saturatingAdd(int64_t a, int64_t b) {
    return a > std::numeric_limits<int64_t>::max() - b ? std::numeric_limits<int64_t>::max()
                                                       : a + b;
}

// Saturates rather than overflowing. For example, 300 steps at 100 us per step gives 30000 us.
int64_t unrampedUs(int64_t steps, int64_t perStepUs) {
    if (perStepUs == 0) return 0;
    return steps > std::numeric_limits<int64_t>::max() / perStepUs
               ? std::numeric_limits<int64_t>::max()
               : steps * perStepUs;
}

}  // namespace

void RampedTime::addMove(const MachineState& state, int64_t dx, int64_t dy, int64_t dz, int64_t tag,
                         int64_t takeUpXY, int64_t takeUpZ) {
    if (dx == 0 && dy == 0 && dz == 0) return;
    // The slot is the front plus the planner's count, modulo kPendingSlots. This keeps the ring in
    // step with the planner's queue, one entry per planned move.
    Pending& move =
        pending_[(pendingFront_ + static_cast<std::size_t>(planner_.size())) % kPendingSlots];
    move.ex = std::llabs(dx);
    move.ey = std::llabs(dy);
    move.ez = std::llabs(dz);
    move.takeUpXY = takeUpXY;
    move.takeUpZ = takeUpZ;
    move.xy = xyLimits(state, dx, dy);
    move.z = zLimits(state, dz);
    move.unrampedStepUs = 2 * static_cast<int64_t>(std::max<int32_t>(state.stepDelayUs, 0));
    move.tag = tag;
    const LookAheadMove view = lookAheadMove(state, dx, dy, dz, move.xy);
    // xyTicksPerMm of the move, as the step loop works it out, from the path length the view
    // has already taken the root of (the same value; 0 where the path has no finite length).
    move.ticksPerMm =
        view.lengthMm > 0.0
            ? (static_cast<double>(move.ex) + static_cast<double>(move.ey)) / view.lengthMm
            : 0.0;
    planner_.push(view, tag);
    // The run plans a move once it knows the moves after it, as many as it reads ahead.
    if (planner_.frontPlanned()) timeFront();
}

const RampLimits& RampedTime::xyLimits(const MachineState& state, int64_t dx, int64_t dy) {
    // The slot is indexed by which axes move: 0 none, 1 X, 2 Y, 3 both. An entry is worked out
    // again whenever the step delay changes.
    KeptLimits& kept = xyKept_[(dx != 0 ? 1 : 0) + (dy != 0 ? 2 : 0)];
    if (!kept.known || kept.stepDelayUs != state.stepDelayUs) {
        kept = {state.stepDelayUs, true, xyRampLimits(state, dx, dy, state.stepDelayUs)};
    }
    return kept.limits;
}

const RampLimits& RampedTime::zLimits(const MachineState& state, int64_t dz) {
    KeptLimits& kept = zKept_[dz != 0 ? 1 : 0];
    if (!kept.known || kept.stepDelayUs != state.stepDelayUs) {
        kept = {state.stepDelayUs, true, zRampLimits(state, dz, state.stepDelayUs)};
    }
    return kept.limits;
}

void RampedTime::endChain() {
    while (!planner_.empty()) timeFront();
}

void RampedTime::timeFront() {
    // The planned exit is read before popFront, given the speed the previous move really ended at.
    const double plannedExit = planner_.frontExitSpeed(lastExitSpeed_);
    planner_.popFront();
    const Pending& move = pending_[pendingFront_];
    pendingFront_ = (pendingFront_ + 1) % kPendingSlots;
    const double frequency = static_cast<double>(VirtualCounter::kFrequency);

    // As executeMove: the entry is the speed the last move ended at, chained when positive.
    const double entry = lastExitSpeed_;
    // An entry of 0 means the part starts from rest. -1 tells partCounts there is no interval to
    // continue.
    const int64_t previousInterval = entry > 0.0 ? lastInterval_ : -1;
    lastExitSpeed_ = 0.0;
    lastInterval_ = -1;
    if (move.ex + move.ey > 0) {
        if (move.xy.on) {
            // A move that also drives Z ends its X/Y part at rest, because the Z part follows it.
            const double exit = move.ez != 0 ? 0.0 : plannedExit;
            // The speeds in mm/s become tick rates through ticksPerMm, and take-up pulses count as
            // ticks of the part.
            const Trapezoid plan = rampPlan(move.xy, move.ex + move.ey + move.takeUpXY,
                                            entry * move.ticksPerMm, exit * move.ticksPerMm);
            const PartCounts counts = partCounts(plan, frequency, previousInterval);
            peak_[0] = std::max(peak_[0], plan.peakRate());
            // The previous part's trailing high phase is added only when this part does not
            // continue it from a chain.
            if (previousInterval < 0) elapsed_ = saturatingAdd(elapsed_, pendingTrailing_);
            elapsed_ = saturatingAdd(elapsed_, counts.toLastRise);
            pendingTrailing_ = counts.trailing;
            if (move.ez == 0 && move.ticksPerMm > 0.0) {
                // Only an X/Y-only move with a finite path carries an exit speed into the next
                // move. That speed is the lower of the rate the plan reached and the planned exit.
                lastExitSpeed_ = std::min(plan.exitRate() / move.ticksPerMm, exit);
                lastInterval_ = counts.lastInterval;
            }
        } else {
            elapsed_ = saturatingAdd(elapsed_, pendingTrailing_);
            pendingTrailing_ = 0;
            elapsed_ = saturatingAdd(
                elapsed_, unrampedUs(move.ex + move.ey + move.takeUpXY, move.unrampedStepUs));
        }
    }
    if (move.ez > 0) {
        // A Z part always starts from rest, so any trailing phase before it is added first.
        elapsed_ = saturatingAdd(elapsed_, pendingTrailing_);
        pendingTrailing_ = 0;
        if (move.z.on) {
            const Trapezoid plan = rampPlan(move.z, move.ez + move.takeUpZ, 0.0, 0.0);
            const PartCounts counts = partCounts(plan, frequency, -1);
            peak_[1] = std::max(peak_[1], plan.peakRate());
            elapsed_ = saturatingAdd(elapsed_, counts.toLastRise);
            pendingTrailing_ = counts.trailing;
        } else {
            elapsed_ =
                saturatingAdd(elapsed_, unrampedUs(move.ez + move.takeUpZ, move.unrampedStepUs));
        }
    }
    // The reported time includes this move's trailing phase.
    if (timed_) timed_(move.tag, elapsedUs());
}

}  // namespace vorlath
