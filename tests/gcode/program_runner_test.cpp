// The program runner and direct entry against fake controls, a counting port and a
// virtual clock (whose count is the nominal time, so it shows the speed of each move).
#include "gcode/program_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "platform/virtual_counter.h"
#include "tests/gcode/runner_fakes.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

using testing::CountingPort;
using testing::FakeControls;
using testing::ScriptedPump;
using testing::StepHookDisplay;

constexpr int X = 0, Y = 1, Z = 2;
constexpr int32_t kStepsPerMm = 400;
constexpr int64_t kRapidStepUs = 2 * 25;    // two half-periods at 600 mm/min
constexpr int64_t kCuttingStepUs = 2 * 50;  // at 300 mm/min

class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() {
        PortSettings& p = machine.state.settings;
        p.portAddress = 888;
        for (int a = 0; a < kAxisCount; ++a) {
            p.axis[a] = AxisSettings{2 + 2 * a, 3 + 2 * a, 0, kStepsPerMm};
        }
        p.maxFeedSpeed = 600;
        p.maxMillingSpeed = 300;
        machine.state.scale = 1.0f;
        machine.state.stepDelayUs = stepDelayFor(p, p.maxFeedSpeed);
        deriveStepSizes(machine.state);
    }

    // Writes `content` as a program file and opens it from the menu.
    OpenResult open(const std::string& name, const std::string& content) {
        const std::string path = folder.file(name);
        test::writeBytes(path, content);
        controls.nextChoice = path;
        return openProgramFile(machine, runner, controls);
    }
    RunReport start() { return runProgram(machine, runner, controls); }
    // The entry line as typed into the box, and as the interpreter will read it.
    void typeEntry(std::string text) {
        runner.entryLine = std::make_shared<const std::string>(std::move(text));
    }
    std::string entry() const { return *runner.entryLine; }

    CountingPort port;
    VirtualCounter clock;
    StepHookDisplay display;
    ScriptedPump pump;
    Machine machine{port, clock, display, pump};
    ProgramRunner runner;
    FakeControls controls;
    test::TempFolder folder{"vorlath-runner-"};  // one per test, removed after it
};

TEST_F(RunnerTest, ThreeLineProgramRunsTwiceSecondRunMakesNoMotion) {
    ASSERT_EQ(open("three.GC", "G0 X10\r\nG1 Y5\r\nM2\r\n"), OpenResult::Opened);

    const RunReport first = start();
    EXPECT_EQ(first.end, RunEnd::Stopped);
    EXPECT_EQ(first.linesRun, 3);
    EXPECT_EQ(machine.state.position[X], 10 * kStepsPerMm);
    EXPECT_EQ(machine.state.position[Y], 5 * kStepsPerMm);
    // X at the rapid speed, then Y at the cutting speed.
    EXPECT_EQ(clock.count(), 4000 * kRapidStepUs + 2000 * kCuttingStepUs);
    EXPECT_EQ(machine.state.lineNumber, 1);
    EXPECT_EQ(machine.state.stopRequested, 0);

    const int64_t writesAfterFirst = port.writes;
    const RunReport second = start();
    EXPECT_EQ(second.end, RunEnd::Stopped);
    EXPECT_EQ(second.linesRun, 3);
    EXPECT_EQ(port.writes, writesAfterFirst);
    EXPECT_EQ(machine.state.lineNumber, 1);
    EXPECT_EQ(runner.programLines.count(), 3);
    EXPECT_EQ(entry(), "M2 \r\n");
    EXPECT_EQ(controls.shownEntry, "M2 \r\n");  // the box shows what the interpreter read
    EXPECT_EQ(controls.lineNumbersShown, (std::vector<std::string>{"1", "2", "3", "1", "2", "3"}));
}

// A line of megabytes is kept once, in programLines: the read buffer is given back.
TEST_F(RunnerTest, LongLineIsKeptOnceNotAlsoInTheReadBuffer) {
    const std::string longLine = "G0 X1" + std::string(2 << 20, ' ');
    ASSERT_EQ(open("long.GC", longLine + "\r\nM2\r\n"), OpenResult::Opened);
    EXPECT_EQ(start().end, RunEnd::Stopped);
    EXPECT_EQ(runner.programLines.line(1), longLine);
    EXPECT_EQ(machine.state.position[X], kStepsPerMm);
    EXPECT_LT(runner.lastReadText.capacity(), std::size_t{64} << 10);
}

TEST_F(RunnerTest, StopDuringLine3EndsAfterItAndStartResumesAtLine4) {
    open("six.GC", "G0 X1\r\nG0 X2\r\nG0 X3\r\nG0 X4\r\nG0 X5\r\nM2\r\n");
    display.onStep = [&] {
        if (controls.lineNumbersShown.back() == "3") requestStop(machine.state);
    };
    const RunReport first = start();
    EXPECT_EQ(first.end, RunEnd::Stopped);
    EXPECT_EQ(first.linesRun, 3);
    EXPECT_EQ(machine.state.position[X], 3 * kStepsPerMm);  // line 3 ran to its end
    EXPECT_EQ(machine.state.lineNumber, 4);
    EXPECT_EQ(machine.state.stopRequested, 0);
    EXPECT_EQ(controls.readouts[X], "2.0000");  // a stopped line leaves the readouts

    display.onStep = nullptr;
    const RunReport second = start();
    EXPECT_EQ(second.linesRun, 3);
    EXPECT_EQ(controls.lineNumbersShown[3], "4");
    EXPECT_EQ(machine.state.position[X], 5 * kStepsPerMm);
}

TEST_F(RunnerTest, ReadoutsShowProgramTargetsNotScaled) {
    machine.state.scale = 2.0f;
    open("scaled.GC", "G0 X1 Y-0.5 Z0.25\r\nM2\r\n");
    start();
    EXPECT_EQ(machine.state.position[X], 2 * kStepsPerMm);
    EXPECT_EQ(controls.readouts, (std::array<std::string, 3>{"1.0000", "-0.5000", "0.2500"}));
}

TEST_F(RunnerTest, PendingStopLetsTheNextStartRunOneLine) {
    open("p.GC", "G0 X1\r\nG0 X2\r\nM2\r\n");
    requestStop(machine.state);  // Stop pressed while idle
    const RunReport r = start();
    EXPECT_EQ(r.end, RunEnd::Stopped);
    EXPECT_EQ(r.linesRun, 1);
    EXPECT_EQ(machine.state.lineNumber, 2);
    EXPECT_EQ(machine.state.stopRequested, 0);
}

TEST_F(RunnerTest, DirectlyEnteredM2IsAPendingStopAndRewind) {
    open("p.GC", "G0 X1\r\nG0 X2\r\nM2\r\n");
    start();
    typeEntry("M2");
    executeDirectEntry(machine, runner, controls);
    EXPECT_EQ(machine.state.stopRequested, 1);
    EXPECT_EQ(machine.state.lineNumber, 1);
    // The box now holds "M2 \r\n", not exactly "M2": Start runs line 1 and ends.
    EXPECT_EQ(start().linesRun, 1);
}

TEST_F(RunnerTest, EntryExactlyM2MakesStartReturnClearingOnlyTheStop) {
    open("p.GC", "G0 X1\r\nM2\r\n");
    typeEntry("M2");
    requestStop(machine.state);
    const RunReport r = start();
    EXPECT_EQ(r.end, RunEnd::EntryIsM2);
    EXPECT_EQ(r.linesRun, 0);
    EXPECT_EQ(machine.state.stopRequested, 0);
    EXPECT_EQ(runner.programLines.count(), 0);  // nothing read
    EXPECT_EQ(machine.state.lineNumber, 1);
    EXPECT_EQ(entry(), "M2");

    typeEntry("M2 ");  // not exact: the run goes ahead
    EXPECT_EQ(start().linesRun, 2);
}

TEST_F(RunnerTest, NoProgramStartReturnsClearingTheStop) {
    requestStop(machine.state);
    const RunReport r = start();
    EXPECT_EQ(r.end, RunEnd::NoProgram);
    EXPECT_EQ(machine.state.stopRequested, 0);
    EXPECT_EQ(machine.state.lineNumber, 0);
}

TEST_F(RunnerTest, ProgramWithoutM2EndsAtItsEndAndStaysThere) {
    open("nom2.GC", "G0 X1\r\nG0 X2");  // no M2, last line without a break
    const RunReport first = start();
    EXPECT_EQ(first.end, RunEnd::EndOfProgram);
    EXPECT_EQ(first.linesRun, 2);
    EXPECT_EQ(machine.state.lineNumber, 3);  // one past the last line
    EXPECT_EQ(machine.state.stopRequested, 0);
    EXPECT_EQ(controls.readouts[X], "2.0000");

    const int64_t writes = port.writes;
    const RunReport again = start();
    EXPECT_EQ(again.end, RunEnd::EndOfProgram);
    EXPECT_EQ(again.linesRun, 0);
    EXPECT_EQ(port.writes, writes);
    EXPECT_EQ(machine.state.lineNumber, 3);
}

TEST_F(RunnerTest, EmptyFileLinesCountSoLineNumbersMatchTheFile) {
    open("gaps.GC", "G0 X1\r\n\r\n\r\nG0 X2\r\nM2\r\n");
    const RunReport r = start();
    EXPECT_EQ(r.end, RunEnd::Stopped);
    EXPECT_EQ(r.linesRun, 5);
    EXPECT_EQ(runner.programLines.count(), 5);
    EXPECT_EQ(controls.lineNumbersShown, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(machine.state.position[X], 2 * kStepsPerMm);
}

TEST_F(RunnerTest, OpeningANewFileDiscardsOldLinesAndClearsTheCanvas) {
    open("a.GC", "G0 X1\r\nG0 X2\r\nM2\r\n");
    start();
    ASSERT_EQ(runner.programLines.count(), 3);
    const int clearsBefore = controls.canvasClears;

    const std::string pathB = folder.file("b.GC");
    test::writeBytes(pathB, "G0 Y3\r\nM2\r\n");
    controls.nextChoice = pathB;
    EXPECT_EQ(openProgramFile(machine, runner, controls), OpenResult::Opened);
    EXPECT_EQ(runner.programLines.count(), 0);
    EXPECT_EQ(controls.canvasClears, clearsBefore + 1);
    EXPECT_EQ(runner.fileName, pathB);
    EXPECT_EQ(machine.state.lineNumber, 1);

    EXPECT_EQ(start().linesRun, 2);
    EXPECT_EQ(runner.programLines.count(), 2);
    EXPECT_EQ(machine.state.position[Y], 3 * kStepsPerMm);
}

TEST_F(RunnerTest, CancelledOpenChangesNothing) {
    open("a.GC", "G0 X1\r\nG0 X2\r\nM2\r\n");
    requestStop(machine.state);
    start();  // one line, lineNumber 2
    const std::string fileName = runner.fileName;
    const int clears = controls.canvasClears;
    controls.nextChoice.reset();
    EXPECT_EQ(openProgramFile(machine, runner, controls), OpenResult::Cancelled);
    EXPECT_EQ(runner.fileName, fileName);
    EXPECT_EQ(controls.canvasClears, clears);
    EXPECT_EQ(machine.state.lineNumber, 2);
    EXPECT_EQ(start().linesRun, 2);  // the same file goes on at line 2
}

TEST_F(RunnerTest, FileThatCannotBeOpenedKeepsItsNameAndRunsNothing) {
    controls.nextChoice = folder.file("missing.GC");
    EXPECT_EQ(openProgramFile(machine, runner, controls), OpenResult::OpenFailed);
    EXPECT_EQ(runner.fileName, *controls.nextChoice);
    EXPECT_EQ(machine.state.lineNumber, 1);
    const RunReport r = start();
    EXPECT_EQ(r.end, RunEnd::EndOfProgram);
    EXPECT_EQ(r.linesRun, 0);
}

TEST_F(RunnerTest, ClosingTheWindowEndsTheRunAtTheNextStep) {
    open("a.GC", "G0 X10\r\nG0 X20\r\nM2\r\n");
    display.onStep = [&] { machine.flags.abortRequested = true; };
    const RunReport r = start();
    EXPECT_EQ(r.end, RunEnd::Aborted);
    EXPECT_EQ(r.linesRun, 1);
    EXPECT_LT(machine.state.position[X], 10);
}

TEST_F(RunnerTest, OutOfRangeLineEndsTheRunWithoutMovingOrLosingTheToolPosition) {
    open("huge.GC", "G0 X1\r\nG0 X1e30\r\nG0 X2\r\nM2\r\n");
    const RunReport r = start();
    EXPECT_EQ(r.end, RunEnd::MoveRefused);
    EXPECT_EQ(r.linesRun, 2);
    EXPECT_EQ(machine.state.target[X], 1.0f);  // back where the tool is
    EXPECT_EQ(machine.state.lineNumber, 3);
    EXPECT_EQ(start().linesRun, 2);  // X2 plans from X1
    EXPECT_EQ(machine.state.position[X], 2 * kStepsPerMm);
}

TEST_F(RunnerTest, EnterRunsTheTypedLineAndLeavesItWithTheLineEnd) {
    typeEntry("G1 X5 Y5");
    EXPECT_EQ(executeDirectEntry(machine, runner, controls), MoveResult::Done);
    EXPECT_EQ(entry(), "G1 X5 Y5 \r\n");
    EXPECT_EQ(controls.shownEntry, "G1 X5 Y5 \r\n");
    EXPECT_EQ(machine.state.position[X], 5 * kStepsPerMm);
    EXPECT_EQ(machine.state.position[Y], 5 * kStepsPerMm);
    EXPECT_EQ(clock.count(), 4000 * kCuttingStepUs);
    EXPECT_EQ(machine.state.start[X], 0.0f);  // start = the target before the line
    EXPECT_EQ(controls.readoutWrites, 0);     // readouts are the step routine's here
    EXPECT_EQ(machine.state.lineNumber, 0);
    EXPECT_EQ(machine.state.stopRequested, 0);
}

TEST_F(RunnerTest, EnterTwiceReadsTheOldLineAgain) {
    typeEntry("G0 X1");
    executeDirectEntry(machine, runner, controls);
    typeEntry(entry() + "G0 Y2");  // typed behind the first line
    executeDirectEntry(machine, runner, controls);
    EXPECT_EQ(machine.state.position[X], 1 * kStepsPerMm);
    EXPECT_EQ(machine.state.position[Y], 2 * kStepsPerMm);
}

TEST_F(RunnerTest, EnterWithOutOfRangeCoordinatePutsTargetBack) {
    typeEntry("G0 Y1e20");
    EXPECT_EQ(executeDirectEntry(machine, runner, controls), MoveResult::RefusedRange);
    EXPECT_EQ(machine.state.target[Y], 0.0f);
    typeEntry("G0 Y1");
    executeDirectEntry(machine, runner, controls);
    EXPECT_EQ(machine.state.position[Y], kStepsPerMm);
}

// With ramps the run plans each move's end from the lines after it: a straight line cut into
// 100 short lines takes the time of the single line (no stop at each), while a path that
// reverses at every line slows to the start speed at each; the lines shown are those run.
TEST_F(RunnerTest, RampedRunsJoinStraightLinesAndSlowAtReversals) {
    for (AxisRamp& ramp : machine.state.settings.ramps.axis) ramp = {50, 30};
    const auto runTime = [&](const std::string& name, const std::string& program) {
        EXPECT_EQ(open(name, program), OpenResult::Opened);
        const int64_t before = clock.count();
        EXPECT_EQ(start().end, RunEnd::Stopped);
        return clock.count() - before;
    };
    std::string pieces = "G1\r\n";
    std::string zigzag = "G1\r\n";
    for (int i = 1; i <= 100; ++i) {
        pieces.append("X").append(std::to_string(i / 10.0)).append("\r\n");
        zigzag += std::string(i % 2 ? "X0.1" : "X0") + "\r\n";
    }
    const int64_t joined = runTime("pieces.GC", pieces + "M2\r\n");
    EXPECT_EQ(machine.state.position[X], 10 * kStepsPerMm);
    EXPECT_EQ(controls.lineNumbersShown.size(), 102u);
    EXPECT_EQ(controls.lineNumbersShown[50], "51");
    EXPECT_EQ(machine.ramp.health.replans, 0);
    const int64_t whole = runTime("whole.GC", "G1\r\nX0\r\nM2\r\n");
    EXPECT_NEAR(static_cast<double>(joined), static_cast<double>(whole), whole * 0.002);
    const int64_t reversing = runTime("zigzag.GC", zigzag + "M2\r\n");
    // Each 0.1 mm line from and to 0.5 mm/s at 50 mm/s^2 toward 5 mm/s: well over its 20 ms
    // at full speed.
    EXPECT_GT(reversing, 100 * 40000);
}

// With ramps the lines after the running one are interpreted ahead, once; a line read
// ahead acts as it reads when its turn comes: a G1 after a settings reload between lines
// takes the new milling speed, and an M0 read ahead pauses the run after its line.
TEST_F(RunnerTest, RampedRunTakesLinesReadAheadAsTheyReadWhenTheirTurnComes) {
    for (AxisRamp& ramp : machine.state.settings.ramps.axis) ramp = {50, 30};
    ASSERT_EQ(open("reload.GC", "G1 X1\r\nG1 X2\r\nX3\r\nM2\r\n"), OpenResult::Opened);
    int lines = 0;
    pump.onLine = [&] {
        if (++lines == 1) machine.state.settings.maxMillingSpeed = 150;
    };
    EXPECT_EQ(start().end, RunEnd::Stopped);
    EXPECT_EQ(machine.state.stepDelayUs, stepDelayFor(machine.state.settings, 150));
    EXPECT_NE(machine.state.stepDelayUs, stepDelayFor(machine.state.settings, 300));
    EXPECT_EQ(machine.state.position[X], 3 * kStepsPerMm);
    pump.onLine = nullptr;

    machine.state.settings.pauses.programPauses = true;
    ASSERT_EQ(open("pause.GC", "G0 X4\r\nG0 X5 M0\r\nG0 X6\r\nM2\r\n"), OpenResult::Opened);
    const RunReport paused = start();
    EXPECT_EQ(paused.end, RunEnd::Paused);
    EXPECT_EQ(paused.linesRun, 2);
    EXPECT_EQ(machine.state.position[X], 5 * kStepsPerMm);
    EXPECT_EQ(resumeProgram(machine, runner, controls).end, RunEnd::Stopped);
    EXPECT_EQ(machine.state.position[X], 6 * kStepsPerMm);
}

}  // namespace
}  // namespace vorlath

namespace vorlath {
namespace {

// M0 on a machine with program pauses: the run waits after that line, 继续 (resumeProgram)
// goes on from the next; with pauses off the same program runs through, as before.
TEST_F(RunnerTest, M0PausesBetweenLinesOnlyWhenProgramPausesAreOn) {
    const std::string program = "G0 X1\r\nM0\r\nG0 X2\r\nM2\r\n";
    ASSERT_EQ(open("plain.GC", program), OpenResult::Opened);
    EXPECT_EQ(start().end, RunEnd::Stopped);
    EXPECT_EQ(machine.state.position[X], 2 * kStepsPerMm);

    ASSERT_EQ(open("pauses.GC", program), OpenResult::Opened);
    machine.state.settings.pauses.programPauses = true;
    for (int a = 0; a < kAxisCount; ++a) machine.state.position[a] = 0;
    for (float& t : machine.state.target) t = 0.0f;
    const RunReport paused = start();
    EXPECT_EQ(paused.end, RunEnd::Paused);
    EXPECT_EQ(paused.linesRun, 2);
    EXPECT_EQ(machine.state.position[X], kStepsPerMm);
    EXPECT_EQ(machine.state.lineNumber, 3);
    EXPECT_FALSE(machine.held.active);

    const RunReport rest = resumeProgram(machine, runner, controls);
    EXPECT_EQ(rest.end, RunEnd::Stopped);
    EXPECT_EQ(rest.linesRun, 2);
    EXPECT_EQ(machine.state.position[X], 2 * kStepsPerMm);
}

}  // namespace
}  // namespace vorlath
