// The program run's read-ahead: the lines after the one about to run, interpreted once each
// into move records that wait in a queue for their turn, and their moves in the planner,
// which gives the speed each move may end at.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "core/machine/machine.h"
#include "gcode/move_record.h"
#include "planner/look_ahead.h"

namespace vorlath {

class RunLookAhead {
public:
    // Line `n` of the program, reading the file further when needed; nothing past its end.
    using LineSource = std::function<std::optional<std::string_view>(int32_t n)>;

    // Forgets what was read ahead: at the start of a run.
    void reset();

    // The ramped run's interpretation of line `line`, the next to run: its record, applied to
    // `machine.state` (whose point, speed and output are those before the line). The record
    // read ahead is taken when it was interpreted from what the machine holds now (point,
    // speed, output, settings, scale, step sizes); otherwise the line is interpreted here and
    // the reading ahead starts again after it (settings reloaded, the point moved between
    // lines). Then, for a move with motion, the lines after it are read until kLookAheadMoves
    // moves follow it or the chain ends (M2, a refused move, the end of the file), and its
    // entry and exit speeds are set in machine.ramp.
    // `text` is the line's text.
    MoveRecord takeLine(Machine& machine, int32_t line, std::string_view text,
                        const LineSource& lines);

private:
    bool fits(const MachineState& state, int32_t line) const;
    // Reads ahead from scratch after `line`, which `state` has just run through.
    void restartAfter(const MachineState& state, int32_t line);
    void readAhead(const LineSource& lines);

    std::deque<MoveRecord> records_;  // the lines after the running one, in order
    LookAheadPlanner planner_;        // their moves with motion (and the running one's)
    MachineState tail_{};             // the record after the last line read
    int32_t delayBeforeUs_ = 0;       // the speed the next record was read with
    bool outputBefore_ = false;       // and the output
    int32_t toolBefore_ = -1;         // and the tool chosen
    int32_t nextLine_ = 0;            // the next line to read ahead; 0: nothing read
    bool ended_ = false;              // the chain ends at the planner's last move
};

}  // namespace vorlath
