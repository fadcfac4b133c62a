// M0 / M1 as pauses between lines: only on a machine with program pauses switched on.
#include <gtest/gtest.h>

#include "gcode/interpreter.h"

namespace vorlath {
namespace {

// Each case gives asksPause's answer for one line under three settings: M1/M01 pause only with
// optional stop on as well, and "m0", "(M0)" and "M0\r" never pause.
TEST(ProgramPause, WhichLinesPause) {
    const PauseSettings off{};
    PauseSettings on;
    on.programPauses = true;
    // Copied from on, so optional stop is only ever tested with program pauses also switched on.
    PauseSettings optional = on;
    optional.optionalStop = true;
    struct Case {
        const char* line;
        bool off, on, optional;
    };
    const Case cases[] = {
        {"M0", false, true, true},       {"M00", false, true, true},
        {"G0 X1 M0", false, true, true}, {"M1", false, false, true},
        {"M01", false, false, true},     {"M2", false, false, false},
        {"M10", false, false, false},    {"G0 X10", false, false, false},
        {"m0", false, false, false},     {"(M0)", false, false, false},
        {"", false, false, false},       {"M0\r", false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh state for each case keeps one line's modal words from reaching the next line's
        // record.
        MachineState s;
        const MoveRecord record = interpretLine(s, 1, c.line);
        EXPECT_EQ(asksPause(record, off), c.off) << c.line;
        EXPECT_EQ(asksPause(record, on), c.on) << c.line;
        EXPECT_EQ(asksPause(record, optional), c.optional) << c.line;
    }
}

}  // namespace
}  // namespace vorlath
