// Pause and resume inside a move: holding the rest of a move, the safe way back to where it
// was paused, and finishing it.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine/machine.h"
#include "core/machine/move.h"

namespace vorlath {

// 暂停, from any thread: the running move slows to a stop along its path (at once when
// unramped: the ramps' slow-to-stop request) and ends MoveResult::Held, and the program run
// waits before its next line (pauseRequested).
void requestPause(Machine& machine);

// After a move has ended Held with steps left, keeps its interpolation state and the tool's
// position in machine.held and returns true (executeMove calls it). False, nothing held,
// when no step was left.
bool holdMove(Machine& machine);

// One straight leg of the way back, in steps.
struct ApproachLeg {
    std::array<int32_t, kAxisCount> from{};
    std::array<int32_t, kAxisCount> to{};
};

// The safe way from `from` (where the tool stands) to `to` (where the move was paused):
// raise Z to the higher of the two Zs, travel X/Y at that height, lower Z. Legs that would
// make no step are still listed (from == to), so the order is always raise, travel, lower.
std::array<ApproachLeg, 3> safeApproach(const std::array<int32_t, kAxisCount>& from,
                                        const std::array<int32_t, kAxisCount>& to);

// Runs the legs in order from the tool's position (each X/Y then Z, as any move): all but
// the last at `travelUs`, the last (the plunge) at `plungeUs`. False when a pause or a stop
// ended it on the way; the machine's move fields are then those of the leg it was in.
bool runApproach(Machine& machine, const std::array<ApproachLeg, 3>& legs, int32_t travelUs,
                 int32_t plungeUs);

// Resume: returns along safeApproach from the tool's position to the paused point (raise and
// travel at the maximum feed speed, lowering at the milling speed), then finishes the held
// move from its own interpolation state at its own speed (finishMove: ramped afresh from the
// start speed). Done when the move has finished (or none was held); Held when a pause came
// again (during the way back the move stays
// held as it was; during its rest it is held again where it stopped); Aborted on an
// immediate stop, when the held move is dropped as dropHeldMove does if it had not been
// reached yet.
MoveResult resumeHeldMove(Machine& machine);

// Stop or immediate stop while paused: the held move is forgotten and the program's start and
// target become the point where it was paused (placeProgramAtTool at the paused position), so
// a jog made during the pause shifts the work origin as every jog does. Nothing when no move
// is held.
void dropHeldMove(Machine& machine);

}  // namespace vorlath
