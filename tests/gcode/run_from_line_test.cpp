// Run from line N: the state read from the lines before it, the safe approach, and the same
// end as a run from line 1.
#include "gcode/run_from_line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "tests/core/fakes.h"
#include "tests/gcode/runner_fakes.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

// Every X/Y step's tool position, as the step loop reports it (Z included).
class PlotRecorder final : public StepDisplay {
public:
    std::vector<std::array<int32_t, kAxisCount>> plots;
    void toolAtSteps(int32_t x, int32_t y, int32_t z) override { plots.push_back({x, y, z}); }
    void zAtMm(double) override {}
    void axisAtMm(AxisId, double) override {}
};

constexpr const char* kProgram =
    "G0 Z5\n"      // 1
    "G0 X10 Y5\n"  // 2
    "G1 Z-1\n"     // 3
    "G1 X20\n"     // 4
    "G1 Y15\n"     // 5
    "G0 Z3\n"      // 6
    "G0 X0 Y0\n"   // 7
    "G1 Z-2\n"     // 8
    "G1 X5 Y5\n"   // 9
    "G0 Z5\n"      // 10
    "M2\n";        // 11

// A machine on fakes (400 steps per mm on every axis) with the program open.
struct Bench {
    test::TempFolder folder{"vorlath-from-line-"};
    test::CountingPort port;
    testing::FakeCounter counter;
    PlotRecorder display;
    testing::ScriptedPump pump;
    Machine machine{port, counter, display, pump};
    ProgramRunner runner;
    testing::FakeControls controls;

    Bench() {
        machine.state.settings = test::sampleSettings();
        resetForStartUp(machine.state, 1.0f);
        const std::string path = folder.file("p.GC");
        test::writeBytes(path, kProgram);
        controls.nextChoice = path;
        EXPECT_EQ(openProgramFile(machine, runner, controls), OpenResult::Opened);
    }
    std::array<int32_t, kAxisCount> position() const {
        const MachineState& s = machine.state;
        return {s.position[0], s.position[1], s.position[2]};
    }
};

TEST(RunFromLine, EndsExactlyAsARunFromTheFirstLine) {
    Bench whole;
    ASSERT_EQ(runProgram(whole.machine, whole.runner, whole.controls).end, RunEnd::Stopped);

    for (int32_t line : {2, 3, 4, 5, 8, 9, 10, 11}) {
        SCOPED_TRACE(line);
        Bench from;
        LineStart start;
        ASSERT_EQ(computeLineStart(from.machine, from.runner, line, start), LineStartError::None);
        EXPECT_EQ(from.position(), (std::array<int32_t, kAxisCount>{0, 0, 0}));  // nothing moved
        const RunReport report =
            runFromLine(from.machine, from.runner, from.controls, start, start.highestZMm);
        // The approach already shows the line it goes to, not the last one shown.
        EXPECT_EQ(from.controls.lineNumbersShown.front(), std::to_string(line));
        EXPECT_EQ(report.end, RunEnd::Stopped);
        EXPECT_EQ(report.linesRun, 12 - line);  // progress counts from the chosen line
        EXPECT_EQ(from.position(), whole.position());
        for (int a = 0; a < kAxisCount; ++a) {
            EXPECT_EQ(from.machine.state.target[a], whole.machine.state.target[a]);
        }
        EXPECT_EQ(from.machine.state.stepDelayUs, whole.machine.state.stepDelayUs);
        EXPECT_EQ(from.machine.state.lineNumber, whole.machine.state.lineNumber);
    }
}

TEST(RunFromLine, StateAtTheLineIsReadFromTheLinesBefore) {
    Bench b;
    LineStart start;
    ASSERT_EQ(computeLineStart(b.machine, b.runner, 9, start), LineStartError::None);
    EXPECT_EQ(start.point[0], 0.0f);
    EXPECT_EQ(start.point[2], -2.0f);
    EXPECT_EQ(start.highestZMm, 5.0f);
    const MachineState& s = b.machine.state;
    EXPECT_EQ(start.stepDelayUs, stepDelayFor(s.settings, s.settings.maxMillingSpeed));
    EXPECT_EQ(start.pointSteps, (std::array<int32_t, kAxisCount>{0, 0, -800}));

    EXPECT_EQ(computeLineStart(b.machine, b.runner, 12, start), LineStartError::NoSuchLine);
    EXPECT_EQ(computeLineStart(b.machine, b.runner, 0, start), LineStartError::NoSuchLine);
}

// The approach from a tool left low in the work (a broken bit: Z -3 mm at X 30): the tool
// rises to the safe height before any X/Y step, and no X/Y step is made below it.
TEST(RunFromLine, TheApproachNeverMovesXYBelowTheSafeHeight) {
    struct Case {
        int32_t line;
        float clearanceMm;  // NaN: the highest Z so far
    };
    for (const Case c : {Case{4, NAN}, Case{9, NAN}, Case{5, 8.0f}, Case{3, 1.0f}}) {
        SCOPED_TRACE(c.line);
        Bench b;
        MachineState& s = b.machine.state;
        s.position[0] = 12000;
        s.position[2] = -1200;
        LineStart start;
        ASSERT_EQ(computeLineStart(b.machine, b.runner, c.line, start), LineStartError::None);
        const float safeZ = std::isnan(c.clearanceMm) ? start.highestZMm : c.clearanceMm;
        const auto legs = lineApproach(s, start, safeZ);
        ASSERT_TRUE(runApproach(b.machine, legs, 25, 50));
        const int32_t safeSteps = static_cast<int32_t>(safeZ * 400);
        ASSERT_FALSE(b.display.plots.empty());
        for (const auto& p : b.display.plots) ASSERT_GE(p[2], safeSteps);
        EXPECT_EQ(b.position(), start.pointSteps);
    }
}

TEST(RunFromLine, ALineAfterM2IsRefused) {
    Bench b;
    b.runner.programLines.clear();
    b.runner.programFile.close();
    const std::string path = b.folder.file("m2.GC");
    test::writeBytes(path, "G0 X1\nM2\nG0 X2\n");
    b.controls.nextChoice = path;
    ASSERT_EQ(openProgramFile(b.machine, b.runner, b.controls), OpenResult::Opened);
    LineStart start;
    EXPECT_EQ(computeLineStart(b.machine, b.runner, 3, start), LineStartError::EndsBefore);
    EXPECT_EQ(computeLineStart(b.machine, b.runner, 2, start), LineStartError::None);
}

}  // namespace
}  // namespace vorlath
