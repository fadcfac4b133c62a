// How a program run ended, told from the runner's report and the line numbers, and the
// remaining-time estimate during a run. The window words both.
#pragma once

#include <cstdint>

#include "gcode/program_runner.h"

namespace vorlath {

enum class RunOutcome {
    Finished,          // an M2 line ended it
    EndOfFile,         // the file ended without M2
    Stopped,           // Stop after a line (or while paused between two lines)
    StoppedInLine,     // Stop while paused inside a line: the rest of the line is dropped
    EmergencyStopped,  // 急停 or Escape inside a line
    MoveRefused,       // a line's move was out of range and made no step
    NotRun,            // nothing ran (no program, the file already at its end, busy)
    Closing,           // the window is closing: nobody reads the status bar any more
    Paused,            // 暂停: the run waits for 继续, 停止 or 急停
};

// `report` as the run returned it; `emergencyStopped` from the job's end; `lineNumberAfter`
// the machine's next line once the run has ended. An M2 line sets that back to 1, a Stop
// after line n leaves it at n + 1 (>= 2): that tells an M2 end from a Stop, both of which
// the runner reports as Stopped.
RunOutcome runOutcome(const RunReport& report, bool emergencyStopped, int32_t lineNumberAfter);

// The machining time left while line `line` runs: the check's total, less the lines before
// it (`beforeLineUs`), less the part of this line that has passed (`inLineUs`), but never
// below what the lines after it take (`beforeNextLineUs`). So the estimate counts down
// through a long line instead of standing still until the next one begins.
int64_t remainingRunUs(int64_t totalUs, int64_t beforeLineUs, int64_t beforeNextLineUs,
                       int64_t inLineUs);

}  // namespace vorlath
