// The program run's look-ahead: the lines after the one about to run, interpreted ahead on a
// copy of the record, give the speed the move may end at.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "core/machine.h"
#include "core/ramp_profile.h"

namespace vorlath {

// At least this many moves after the running one are planned.
inline constexpr int kLookAheadMoves = 64;

class RunLookAhead {
public:
    // Line `n` of the program, reading the file further when needed; nothing past its end.
    using LineSource = std::function<std::optional<std::string_view>(int32_t n)>;

    // Forgets what was read ahead: at the start of a run.
    void reset();

    // Called once line `line` has been interpreted into `machine.state` (start, target and
    // step delay set), before its move: sets the move's
    // entry and exit speeds in machine.ramp. Does nothing without ramps, so an unramped run
    // reads its file exactly as before. The lines ahead are interpreted once each on a copy
    // of the record; the copy is checked against the real record at every line and built
    // afresh when they differ (settings reloaded, a line changed under the run).
    void prepare(Machine& machine, int32_t line, const LineSource& lines);

private:
    struct Ahead {
        int32_t line = 0;
        float target[kAxisCount]{};
        int32_t stepDelayUs = 0;
        LookAheadMove move;
    };
    bool matches(const MachineState& state, int32_t line) const;

    std::deque<Ahead> queue_;  // the lines after the running one with motion, in order
    MachineState tail_{};      // the record after the last line read ahead
    int32_t nextLine_ = 0;     // the next line to read ahead; 0: nothing read ahead
    bool ended_ = false;       // the chain ends at the last queued move (M2, end, refusal)
};

}  // namespace vorlath
