// The look-ahead: exit speeds of moves from the moves after them, planned as each move
// arrives (grbl's planner: a backward pass from the newest move, a forward pass from the
// running one).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "planner/look_ahead_move.h"

namespace vorlath {

// A move is planned with this many moves after it (fewer where the chain ends first).
inline constexpr int kLookAheadMoves = 64;

// The plan of a whole chain at once, the definition LookAheadPlanner keeps to. Exit speeds
// of `moves` (the first is the move about to run, entered at `entrySpeed`): backward from
// the last, which ends at its start speed, each exit is the lowest of its junction speed and
// what the rest can slow down from; forward from the entry, each is cut to what its move can
// reach. A move whose X/Y piece must end at the start speed, and a move without a ramp,
// break the chain.
void planLookAhead(std::span<LookAheadMove> moves, double entrySpeed);

// The same plan, kept up to date move by move over a window of the running move and the
// moves after it. Each move's exit speed under the backward pass (the most it may leave at
// so that what follows can still slow down to its start speed at the newest move) is stored
// with it. A new move changes only the exits of the moves before it that are within its
// reach: the backward pass runs from the newest move toward the front and stops at the first
// exit it leaves unchanged (a move at its junction speed, or one that ends the chain), since
// every exit before that one depends on it alone. The work per move is the number of exits
// that really change: a few on a path of turns, at most the window on a long run of short
// collinear moves within the braking distance.
//
// The result equals planLookAhead over the same window bit for bit: the same formulas are
// applied to the same values, and an exit that is left alone would have been computed again
// from unchanged inputs.
class LookAheadPlanner {
public:
    LookAheadPlanner();

    // Appends a move that has motion (hasMotion), tagged by the caller (a line number).
    // Callers keep the window: the front is planned once kLookAheadMoves moves follow it
    // (frontPlanned) or the chain has ended; more moves are never pushed before it is popped.
    void push(const LookAheadMove& move, int64_t tag);

    bool empty() const { return count_ == 0; }
    int size() const { return static_cast<int>(count_); }
    bool frontPlanned() const { return size() > kLookAheadMoves; }
    int64_t frontTag() const { return block(0).tag; }
    const LookAheadMove& front() const { return block(0).move; }

    // The forward pass for the front move entered at `entrySpeed` (mm/s, the speed the move
    // before really ended at): the speed it may leave at.
    double frontExitSpeed(double entrySpeed) const;

    void popFront();
    void clear() { head_ = count_ = 0; }

    // Exit speeds the backward pass has computed since construction: the planner's work.
    int64_t exitsComputed() const { return exitsComputed_; }

private:
    struct Block {
        LookAheadMove move;          // exitSpeed: the backward pass's exit, mm/s
        double junctionSpeed = 0.0;  // mm/s with the next move; only where chained
        bool chained = false;        // runs on into the next move (chainsInto)
        int64_t tag = 0;
    };
    Block& block(std::size_t i) { return ring_[(head_ + i) & (ring_.size() - 1)]; }
    const Block& block(std::size_t i) const { return ring_[(head_ + i) & (ring_.size() - 1)]; }
    void grow();

    std::vector<Block> ring_;  // a power of two in size
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    int64_t exitsComputed_ = 0;
};

}  // namespace vorlath
