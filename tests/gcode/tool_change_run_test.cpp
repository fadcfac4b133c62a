// A program's tool change on the simulated machine: the machine counts the real step edges
// on the port and its probe touches a plate, so every position below is where the tool
// really is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "core/switches/input_monitor.h"
#include "gcode/program_runner.h"
#include "gcode/run_from_line.h"
#include "platform/simulated_machine.h"
#include "platform/virtual_counter.h"
#include "tests/gcode/runner_fakes.h"
#include "tests/support/sample_settings.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

using testing::FakeControls;

constexpr double kStepMm = 1.0 / 400;  // the sample machine's 400 pulses per mm

constexpr const char* kTable = R"(x_start = 50
x_min = 0
x_max = 200
y_start = 50
y_min = 0
y_max = 150
z_start = 20
z_min = -60
z_max = 40
z_plate = -5
)";

// Every position the tool passed through, one per step, as the core counts it.
class PathDisplay final : public StepDisplay {
public:
    const MachineState* state = nullptr;
    std::vector<std::array<int32_t, 3>> path;
    void toolAtSteps(int32_t, int32_t, int32_t) override { record(); }
    void zAtMm(double) override { record(); }
    void axisAtMm(AxisId, double) override {}

private:
    void record() {
        const std::array<int32_t, 3> at{state->position[0], state->position[1], state->position[2]};
        if (path.empty() || path.back() != at) path.push_back(at);
    }
};

// Also records the operator messages the run shows.
class MessageControls final : public RunDisplay, public ProgramFileControls {
public:
    FakeControls base;
    std::vector<std::string> messages;
    void showEntryLine(const std::shared_ptr<const std::string>& l) override {
        base.showEntryLine(l);
    }
    void showLineNumber(std::string_view t) override { base.showLineNumber(t); }
    void showReadout(AxisId a, double mm) override { base.showReadout(a, mm); }
    void showOperatorMessage(std::string_view t) override { messages.emplace_back(t); }
    void clearCanvas() override {}
    std::optional<std::string> chooseProgramFile() override { return base.nextChoice; }
};

struct ToolChangeBench {
    SimulatedPort port;
    VirtualCounter counter;
    PathDisplay display;
    NullEventPump pump;
    Machine machine{port, counter, display, pump};
    InputMonitor monitor;
    SimulatedMachine sim;
    ProgramRunner runner;
    MessageControls controls;
    test::TempFolder folder{"vorlath-toolchange-"};

    explicit ToolChangeBench(const ToolChangeSettings& change, bool probe = true) : sim(layout()) {
        machine.state = test::sampleMachine();
        machine.state.settings.toolChange = change;
        if (probe) machine.state.settings.io.inputs[4] = {InputRole::Probe, false};
        machine.state.settings.io.probe.plateThicknessMm = 1.5f;
        machine.state.settings.io.probe.travelMm = 60.0f;
        machine.state.stepDelayUs = 25;
        machine.inputs = &monitor;
        display.state = &machine.state;
        sim.setSettings(machine.state.settings);
        sim.attach(port);
    }
    static SimulatedMachineLayout layout() {
        return std::get<SimulatedMachineLayout>(parseSimulatedMachine(kTable));
    }
    void open(const std::string& program) {
        const std::string path = folder.file("job.GC");
        std::ofstream(path, std::ios::binary) << program;
        controls.base.nextChoice = path;
        ASSERT_EQ(openProgramFile(machine, runner, controls), OpenResult::Opened);
    }
    std::array<int32_t, 3> position() const {
        const MachineState& s = machine.state;
        return {s.position[0], s.position[1], s.position[2]};
    }
    RunReport run() { return runProgram(machine, runner, controls); }
    RunReport resume() { return resumeProgram(machine, runner, controls); }
};

ToolChangeSettings changeAt(bool position, bool reprobe) {
    ToolChangeSettings t;
    t.enabled = true;
    t.hasClearance = true;
    t.clearanceMm = 10.0f;
    if (position) {
        t.hasPosition[0] = t.hasPosition[1] = true;
        t.positionMm[0] = 5.0f;
        t.positionMm[1] = -20.0f;
    }
    t.reprobe = reprobe;
    if (reprobe) {
        t.hasProbePlace[0] = t.hasProbePlace[1] = true;
        t.probePlaceMm[0] = -30.0f;
        t.probePlaceMm[1] = 0.0f;
    }
    return t;
}

constexpr const char* kJob =
    "G0 X4 Y3\r\nG1 Z-1\r\nG1 X8\r\nG0 Z1\r\nT2\r\n(MSG, Change to the 1 mm cutter)\r\nM6\r\n"
    "G1 Z-0.5\r\nG1 Y9\r\nG0 Z2\r\nM2\r\n";

int32_t steps(double mm) { return static_cast<int32_t>(std::lround(mm / kStepMm)); }

// The end of the same job on a machine without tool change.
std::array<int32_t, 3> plainEnd() {
    ToolChangeBench plain(ToolChangeSettings{});
    plain.open(kJob);
    EXPECT_EQ(plain.run().end, RunEnd::Stopped);
    return plain.position();
}

TEST(ToolChangeRun, StopsRaisesTravelsWaitsAndGoesOnFromTheNextLine) {
    const std::array<int32_t, 3> end = plainEnd();
    for (const bool position : {false, true}) {
        SCOPED_TRACE(position ? "with a change position" : "without a change position");
        ToolChangeBench bench(changeAt(position, false));
        bench.open(kJob);
        const RunReport stopped = bench.run();
        ASSERT_EQ(stopped.end, RunEnd::Paused);
        const ToolChangeWait& wait = bench.runner.toolChange;
        EXPECT_TRUE(wait.active);
        EXPECT_EQ(wait.tool, 2);
        EXPECT_EQ(wait.line, 7);
        EXPECT_EQ(bench.runner.operatorMessage, "Change to the 1 mm cutter");
        const std::array<int32_t, 3> stop{steps(8), steps(3), steps(1)};
        EXPECT_EQ((std::array<int32_t, 3>{wait.stopSteps[0], wait.stopSteps[1], wait.stopSteps[2]}),
                  stop);
        // Z went up to the clearance before X or Y made a step, then X/Y to the change.
        const auto& path = bench.display.path;
        const auto stopAt = std::find(path.begin(), path.end(), stop);
        ASSERT_NE(stopAt, path.end());
        for (auto p = stopAt; p != path.end(); ++p) {
            if ((*p)[0] != stop[0] || (*p)[1] != stop[1]) {
                EXPECT_EQ((*p)[2], steps(10)) << "an X/Y step below the clearance";
                break;
            }
        }
        const std::array<int32_t, 3> changeAt =
            position ? std::array<int32_t, 3>{steps(5), steps(-20), steps(10)}
                     : std::array<int32_t, 3>{stop[0], stop[1], steps(10)};
        EXPECT_EQ(bench.position(), changeAt);
        EXPECT_NEAR(bench.sim.positionMm(AxisId::Z), 20.0 + 10.0, 1e-9);  // power-on Z 20

        // 继续: back to the stop point and on from line 8 to the plain run's end.
        const RunReport rest = bench.resume();
        EXPECT_EQ(rest.end, RunEnd::Stopped);
        EXPECT_EQ(rest.linesRun, 4);
        EXPECT_FALSE(bench.runner.toolChange.active);
        EXPECT_EQ(bench.position(), end);
    }
}

// With re-probe the new tool touches the plate at its place; the touch-off's count sets Z,
// and the run goes on in the new tool's zero (the plate's top reads its thickness).
TEST(ToolChangeRun, ReprobeSetsTheNewToolsZeroAndTheRunGoesOnInIt) {
    ToolChangeBench bench(changeAt(true, true));
    bench.open(kJob);
    ASSERT_EQ(bench.run().end, RunEnd::Paused);
    const RunReport rest = bench.resume();
    ASSERT_EQ(rest.end, RunEnd::Stopped);
    // The plate (top at machine Z -5) reads 1.5: machine Z = program Z - 6.5 for the new
    // tool, so the program's final Z2 is at machine -4.5 (without the touch-off: 22).
    EXPECT_NEAR(bench.sim.positionMm(AxisId::Z), 2.0 - 6.5, kStepMm);
    EXPECT_EQ(bench.position()[2], steps(2));
    EXPECT_EQ(bench.position()[0], steps(8));
    EXPECT_EQ(bench.position()[1], steps(9));
}

// With ramps the move before the M6 is the last of its chain: it slows to the start speed
// (30 mm/min, 0.5 mm/s) where the same move runs on into the next faster without the change.
// The run then ends where the unramped one does.
TEST(ToolChangeRun, WithRampsTheMoveBeforeTheChangeEndsAtTheStartSpeed) {
    constexpr const char* job = "G0 X4\r\nG0 X8\r\nM6 T1\r\nG0 X12\r\nM2\r\n";
    const std::vector<std::string_view> lines{"G0 X4", "G0 X8", "M6 T1", "G0 X12", "M2"};
    for (const bool enabled : {false, true}) {
        ToolChangeSettings change = changeAt(false, false);
        change.enabled = enabled;
        ToolChangeBench bench(change);
        for (AxisRamp& ramp : bench.machine.state.settings.ramps.axis) ramp = {50, 30};
        RunLookAhead lookAhead;
        const RunLookAhead::LineSource source = [&](int32_t n) -> std::optional<std::string_view> {
            if (n < 1 || n > static_cast<int32_t>(lines.size())) return std::nullopt;
            return lines[static_cast<std::size_t>(n - 1)];
        };
        lookAhead.takeLine(bench.machine, 1, lines[0], source);
        EXPECT_GT(bench.machine.ramp.exitSpeed, 0.0) << enabled;  // X4 runs on into X8
        bench.machine.ramp.lastExitSpeed = bench.machine.ramp.exitSpeed;
        lookAhead.takeLine(bench.machine, 2, lines[1], source);
        if (enabled) {
            EXPECT_NEAR(bench.machine.ramp.exitSpeed, 0.5, 1e-6);
        } else {
            EXPECT_GT(bench.machine.ramp.exitSpeed, 0.5);
        }

        ToolChangeBench run(change);
        for (AxisRamp& ramp : run.machine.state.settings.ramps.axis) ramp = {50, 30};
        run.open(job);
        RunReport report = run.run();
        if (enabled) {
            ASSERT_EQ(report.end, RunEnd::Paused);
            report = run.resume();
        }
        EXPECT_EQ(report.end, RunEnd::Stopped) << enabled;
        EXPECT_EQ(run.position(), (std::array<int32_t, 3>{steps(12), 0, 0})) << enabled;
    }
}

TEST(ToolChangeRun, StopWhileWaitingEndsTheRunThereAndStartMakesTheChangeAgain) {
    ToolChangeBench bench(changeAt(true, false));
    bench.open(kJob);
    ASSERT_EQ(bench.run().end, RunEnd::Paused);
    const std::array<int32_t, 3> waitingAt = bench.position();
    dropToolChange(bench.machine.state, bench.runner.toolChange);
    EXPECT_FALSE(bench.runner.toolChange.active);
    EXPECT_EQ(bench.position(), waitingAt);  // nothing moved
    EXPECT_EQ(bench.machine.state.lineNumber, 7);
    EXPECT_FLOAT_EQ(bench.machine.state.target[2], 1.0f);  // the program stands at the stop
    EXPECT_EQ(bench.run().end, RunEnd::Paused);            // the M6 line again
    EXPECT_TRUE(bench.runner.toolChange.active);
}

// A run from a line after a tool change goes on with the tool named before it.
TEST(ToolChangeRun, RunFromALineCarriesTheToolNamedBeforeIt) {
    ToolChangeBench bench(changeAt(false, false));
    bench.open(kJob);
    LineStart start;
    ASSERT_EQ(computeLineStart(bench.machine, bench.runner, 5, start), LineStartError::None);
    EXPECT_EQ(start.tool, -1);
    ASSERT_EQ(computeLineStart(bench.machine, bench.runner, 8, start), LineStartError::None);
    EXPECT_EQ(start.tool, 2);
    EXPECT_EQ(runFromLine(bench.machine, bench.runner, bench.controls, start, 5.0f).end,
              RunEnd::Stopped);
    EXPECT_EQ(bench.machine.state.tool, 2);
}

TEST(ToolChangeRun, AFailedReprobeKeepsWaiting) {
    ToolChangeBench bench(changeAt(false, true), false);  // no probe input
    bench.open(kJob);
    ASSERT_EQ(bench.run().end, RunEnd::Paused);
    EXPECT_EQ(bench.resume().end, RunEnd::Paused);
    EXPECT_TRUE(bench.runner.toolChange.active);
    EXPECT_TRUE(bench.runner.toolChange.probeFailed);
}

// A message is shown when the run reaches it and kept for the pause after it; with pauses
// and tool change off the comment stays a comment.
TEST(OperatorMessage, ShownWhenReachedAndKeptAtTheM0AfterIt) {
    constexpr const char* job =
        "G0 X1\r\n(MSG, Check the clamps)\r\nG0 X2\r\nM0\r\nG0 X3\r\nM2\r\n";
    ToolChangeBench paused(ToolChangeSettings{});
    paused.machine.state.settings.pauses.programPauses = true;
    paused.open(job);
    EXPECT_EQ(paused.run().end, RunEnd::Paused);
    EXPECT_EQ(paused.machine.state.lineNumber, 5);
    EXPECT_EQ(paused.controls.messages, std::vector<std::string>{"Check the clamps"});
    EXPECT_EQ(paused.runner.operatorMessage, "Check the clamps");

    ToolChangeBench plain(ToolChangeSettings{});
    plain.open(job);
    EXPECT_EQ(plain.run().end, RunEnd::Stopped);
    EXPECT_TRUE(plain.controls.messages.empty());
    EXPECT_TRUE(plain.runner.operatorMessage.empty());
}

}  // namespace
}  // namespace vorlath
