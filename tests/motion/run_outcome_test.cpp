// runOutcome and remainingRunUs: how a run ended and the time left while it runs.
#include "motion/run_outcome.h"

#include <gtest/gtest.h>

namespace vorlath {
namespace {

// The runner reports an M2 end and a Stop alike; the line number after the run tells them
// apart (an M2 sets it back to 1). An emergency stop outranks whatever the runner reported.
TEST(RunOutcome, FromTheRunnersReportAndTheLineNumber) {
    struct Case {
        RunEnd end;
        int32_t linesRun;
        bool emergencyStopped;
        int32_t lineNumberAfter;
        RunOutcome outcome;
    };
    const Case cases[] = {
        {RunEnd::Stopped, 5, false, 1, RunOutcome::Finished},
        {RunEnd::Stopped, 5, false, 6, RunOutcome::Stopped},
        {RunEnd::Stopped, 5, true, 1, RunOutcome::EmergencyStopped},
        {RunEnd::EndOfProgram, 3, false, 4, RunOutcome::EndOfFile},
        {RunEnd::EndOfProgram, 0, false, 4, RunOutcome::NotRun},
        {RunEnd::MoveRefused, 2, false, 3, RunOutcome::MoveRefused},
        {RunEnd::Aborted, 2, false, 3, RunOutcome::Closing},
        {RunEnd::EntryIsM2, 0, false, 3, RunOutcome::NotRun},
        {RunEnd::NoProgram, 0, false, 1, RunOutcome::NotRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "end " << int(c.end) << ", lines " << c.linesRun
                                        << ", after " << c.lineNumberAfter);
        EXPECT_EQ(runOutcome(RunReport{c.end, c.linesRun}, c.emergencyStopped, c.lineNumberAfter),
                  c.outcome);
    }
}

// The estimate counts down through a long line and never below what the lines after it
// take. 100 s in all; the line runs from 10 s to 70 s of machining time.
TEST(RemainingRunUs, CountsDownWithinALine) {
    struct Case {
        const char* name;
        int64_t inLineUs;
        int64_t remainingUs;
    };
    const Case cases[] = {
        {"line begins", 0, 90'000'000},
        {"2 s in", 2'000'000, 88'000'000},
        {"7 s in", 7'000'000, 83'000'000},
        {"slower than planned", 75'000'000, 30'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(remainingRunUs(100'000'000, 10'000'000, 70'000'000, c.inLineUs), c.remainingUs);
    }
}

}  // namespace
}  // namespace vorlath
