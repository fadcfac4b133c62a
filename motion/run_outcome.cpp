// runOutcome and remainingRunUs: a run's end and progress as numbers, for the window to word.
#include "motion/run_outcome.h"

#include <algorithm>

namespace vorlath {

RunOutcome runOutcome(const RunReport& report, bool emergencyStopped, int32_t lineNumberAfter) {
    if (emergencyStopped) return RunOutcome::EmergencyStopped;
    switch (report.end) {
        case RunEnd::Stopped:
            return lineNumberAfter == 1 ? RunOutcome::Finished : RunOutcome::Stopped;
        case RunEnd::EndOfProgram:
            // An end of program with no lines run means the file was already at its end.
            return report.linesRun > 0 ? RunOutcome::EndOfFile : RunOutcome::NotRun;
        case RunEnd::MoveRefused:
            return RunOutcome::MoveRefused;
        case RunEnd::Aborted:
            return RunOutcome::Closing;
        case RunEnd::Paused:
            return RunOutcome::Paused;
        case RunEnd::EntryIsM2:
        case RunEnd::NoProgram:
            break;
    }
    return RunOutcome::NotRun;
}

int64_t remainingRunUs(int64_t totalUs, int64_t beforeLineUs, int64_t beforeNextLineUs,
                       int64_t inLineUs) {
    const int64_t fromThisLine = totalUs - beforeLineUs;
    // Taking the max with beforeLineUs keeps afterThisLine from exceeding fromThisLine. For total
    // 100, before 40, next 70: inLine 10 gives 50, while inLine 50 stops at 30.
    const int64_t afterThisLine = totalUs - std::max(beforeNextLineUs, beforeLineUs);
    return std::max(std::max<int64_t>(fromThisLine - std::max<int64_t>(inLineUs, 0), afterThisLine),
                    int64_t{0});
}

}  // namespace vorlath
