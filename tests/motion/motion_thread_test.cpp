// The motion thread against a simulated port and a clock the test can stop inside a step:
// the immediate stop, settings and jogs taken at a step boundary, abort, and the hand-over.
#include "motion/motion_thread.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "core/machine/manual_motion.h"
#include "core/machine/move.h"
#include "core/machine/start_up_reset.h"
#include "core/millimetre_text.h"
#include "gcode/interpreter.h"
#include "gcode/program_runner.h"
#include "motion/published_display.h"
#include "platform/simulated_port.h"
#include "tests/support/gated_counter.h"
#include "tests/support/sample_settings.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

constexpr int32_t kPort = 888;

// Rising edges of each data bit, and the register as it was left.
class EdgeCounter final : public PortObserver {
public:
    void dataChanged(int32_t, uint8_t value) override {
        for (int bit = 0; bit < 8; ++bit) {
            if ((value & ~last_) & (1u << bit)) ++rising[bit];
        }
        last_ = value;
    }
    std::array<int, 8> rising{};

private:
    uint8_t last_ = 0;
};

// The machine of the sample settings (X pins 2/3, Y 4/5, Z 6/7, 400 pulses per mm) on its
// motion thread.
struct ThreadedMachine {
    test::TempFolder folder;  // its own program file: ctest runs the cases side by side
    SimulatedPort port;
    EdgeCounter edges;
    test::GatedCounter counter;
    PublishedDisplay display;
    ProgramRunner runner;
    MotionThread motion{hooks()};
    Machine machine{port, counter, display, motion};

    std::mutex mutex;
    std::condition_variable ended;
    std::optional<JobEnd> lastEnd;

    ThreadedMachine() {
        port.setObserver(&edges);
        machine.state.settings = test::sampleSettings();  // port kPort
        resetForStartUp(machine.state, 1.0f);
        motion.start(machine);
    }
    ~ThreadedMachine() { motion.stop(); }

    MotionThread::Hooks hooks() {
        MotionThread::Hooks h;
        h.jobEnded = [this](const JobEnd& end) {
            std::lock_guard lock(mutex);
            lastEnd = end;
            ended.notify_all();
        };
        return h;
    }

    // Starts `body`, stopped inside step `step`; runs `act` there, lets go, and returns the
    // job's end (the machine is the test's again).
    template <class Act>
    JobEnd runHeld(MotionJob job, std::function<void(Machine&)> body, int step, Act&& act) {
        counter.holdAtWait(2 * step - 1);  // the low phase of that step
        const uint64_t id = motion.submit(job, std::move(body));
        EXPECT_TRUE(counter.waitUntilHeld());
        act(id);
        counter.release();
        return waitForEnd(id);
    }
    JobEnd run(MotionJob job, std::function<void(Machine&)> body) {
        return waitForEnd(motion.submit(job, std::move(body)));
    }
    JobEnd waitForEnd(uint64_t id) {
        std::unique_lock lock(mutex);
        ended.wait(lock, [&] { return lastEnd && lastEnd->id == id; });
        return *lastEnd;
    }

    // A direct-entry line as the window hands it over.
    std::function<void(Machine&)> entry(const char* line) {
        runner.entryLine = std::make_shared<const std::string>(line);
        return [this](Machine& m) { executeDirectEntry(m, runner, display); };
    }
    std::function<void(Machine&)> program(const std::string& text) {
        const std::string path = folder.file("program.GC");
        std::ofstream(path, std::ios::binary) << text;
        runner.programFile.open(path);
        runner.programLines.clear();
        machine.state.lineNumber = 1;
        runner.entryLine = std::make_shared<const std::string>();
        runner.fileName = path;
        return [this](Machine& m) { runProgram(m, runner, display); };
    }
    bool stepLineHigh(int pin) const { return (port.dataRegister(kPort) >> (pin - 2)) & 1u; }
    std::string readout(AxisId axis) {
        double mm = 0.0;
        display.takeReadout(axis, mm);
        return formatMillimetres(mm);
    }
};

TEST(MotionThread, ImmediateStopEndsTheMoveAfterTheStepInProgress) {
    ThreadedMachine t;
    const JobEnd end = t.runHeld(MotionJob::Entry, t.entry("G1 X100"), 5,
                                 [&](uint64_t id) { t.motion.emergencyStop(id); });
    const MachineState& s = t.machine.state;
    EXPECT_TRUE(end.emergencyStopped);
    EXPECT_FALSE(end.aborted);
    EXPECT_EQ(s.position[0], 5);            // step 5 completed its pulse, none followed
    EXPECT_EQ(t.edges.rising[0], 5);        // five rising edges on the X step line (pin 2)
    EXPECT_TRUE(t.stepLineHigh(2));         // and it was left high
    EXPECT_FLOAT_EQ(s.target[0], 0.0125f);  // the program's tool is where the tool is
    EXPECT_FLOAT_EQ(s.start[0], 0.0125f);
    EXPECT_EQ(t.readout(AxisId::X), "0.0125");
    EXPECT_FALSE(t.machine.flags.abortRequested);  // the next motion runs normally

    t.run(MotionJob::Entry, t.entry("G1 X1"));
    EXPECT_EQ(s.position[0], 400);
}

// A stop pressed for a job that has already ended does not reach the next one.
TEST(MotionThread, ALateImmediateStopDoesNotReachTheNextJob) {
    ThreadedMachine t;
    const JobEnd first = t.run(MotionJob::Entry, t.entry("G1 X1"));
    t.motion.emergencyStop(first.id);
    const JobEnd second = t.run(MotionJob::Entry, t.entry("G1 X2"));
    EXPECT_FALSE(second.emergencyStopped);
    EXPECT_EQ(t.machine.state.position[0], 800);
}

// The immediate stop also ends a program run: no further line starts. The stop comes in
// the second line, whose move starts at X1, not at step 0: the tool stands at the steps
// made since that move began, counted from the move's start.
TEST(MotionThread, ImmediateStopEndsARunInTheMiddleOfALine) {
    ThreadedMachine t;
    const JobEnd end = t.runHeld(MotionJob::Program, t.program("G0 X1\r\nG0 X2\r\nG0 Y1\r\nM2\r\n"),
                                 400 + 100, [&](uint64_t id) { t.motion.emergencyStop(id); });
    const MachineState& s = t.machine.state;
    EXPECT_TRUE(end.emergencyStopped);
    EXPECT_EQ(s.position[0], 500);
    EXPECT_EQ(s.position[1], 0);
    EXPECT_EQ(s.lineNumber, 3);  // the next Start goes on with line 3 from where the tool is
    EXPECT_FLOAT_EQ(s.start[0], 1.25f);
    EXPECT_FLOAT_EQ(s.target[0], 1.25f);

    t.run(MotionJob::Program, t.program("G0 X0\r\nM2\r\n"));  // back to the origin
    EXPECT_EQ(s.position[0], 0);
}

// Stopped inside a Z move that began half-way between two steps, the program's Z is put on
// the step the tool stands on: the next move then ends on its own rounded target. Z 0.00125
// is 0.5 step (0 by the even rule), Z 0.01 is 4 steps. Placed at 0.00125 + 1 step =
// 1.5 steps, the next plan would round to 2 and end one step short.
TEST(MotionThread, AfterAStopInAZMoveTheNextMoveEndsOnItsTarget) {
    ThreadedMachine t;
    t.run(MotionJob::Entry, t.entry("G0 Z0.00125"));
    const MachineState& s = t.machine.state;
    EXPECT_EQ(s.position[2], 0);
    const JobEnd end = t.runHeld(MotionJob::Entry, t.entry("G0 Z0.01"), 1,
                                 [&](uint64_t id) { t.motion.emergencyStop(id); });
    EXPECT_TRUE(end.emergencyStopped);
    EXPECT_EQ(s.position[2], 1);
    EXPECT_FLOAT_EQ(s.start[2], 0.0025f);
    EXPECT_FLOAT_EQ(s.target[2], 0.0025f);

    t.run(MotionJob::Entry, t.entry("G0 Z0.01"));
    EXPECT_EQ(s.position[2], 4);
}

// New settings given during a move wait for its end: every step of the move is made on the
// pins it began with (a rate or a pin changed mid-move would break what was planned), and
// the next motion runs with the new ones.
TEST(MotionThread, SettingsGivenDuringAMoveAreInForceWhenItEnds) {
    ThreadedMachine t;
    const PortSettings before = t.machine.state.settings;
    PortSettings moved = before;
    moved.axis[0].stepPin = 8;  // bit 6
    t.runHeld(MotionJob::Entry, t.entry("G1 X0.1"), 3, [&](uint64_t) {
        ASSERT_TRUE(t.motion.postSettings(moved));
        ASSERT_TRUE(t.motion.postScale(2.0f));
    });
    EXPECT_EQ(t.edges.rising[0], 40);  // the whole move on pin 2
    EXPECT_EQ(t.edges.rising[6], 0);
    EXPECT_EQ(t.machine.state.settings, moved);  // in force once it has ended
    EXPECT_EQ(t.machine.state.scale, 2.0f);

    t.run(MotionJob::Entry, t.entry("G1 X0.2"));  // 0.1 further at scale 2: 80 steps on pin 8
    EXPECT_EQ(t.edges.rising[6], 80);
}

// Within a run the settings stay those it began with, line after line, and the newest of
// many given meanwhile is in force after it.
TEST(MotionThread, SettingsGivenDuringARunWaitForItsEnd) {
    ThreadedMachine t;
    PortSettings moved = t.machine.state.settings;
    moved.axis[1].stepPin = 9;  // bit 7
    t.runHeld(MotionJob::Program, t.program("G1 X0.1\r\nG1 Y0.1\r\nM2\r\n"), 3, [&](uint64_t) {
        for (int i = 1; i <= 100; ++i) ASSERT_TRUE(t.motion.postScale(static_cast<float>(i)));
        ASSERT_TRUE(t.motion.postSettings(moved));
    });
    EXPECT_EQ(t.edges.rising[0], 40);
    EXPECT_EQ(t.edges.rising[2], 40);  // line 2 still on Y's old pin 4
    EXPECT_EQ(t.edges.rising[7], 0);
    EXPECT_EQ(t.machine.state.scale, 100.0f);
    EXPECT_EQ(t.machine.state.settings, moved);
}

// Stop asked for during a run ends it after the current line; Stop left over after any
// other motion stays pending for the next Start.
TEST(MotionThread, StopDuringARunEndsItAfterTheLine) {
    ThreadedMachine t;
    t.runHeld(MotionJob::Program, t.program("G0 X1\r\nG0 X2\r\nM2\r\n"), 3,
              [&](uint64_t) { ASSERT_TRUE(t.motion.postStop()); });
    EXPECT_EQ(t.machine.state.position[0], 400);
    EXPECT_EQ(t.machine.state.lineNumber, 2);
    EXPECT_EQ(t.machine.state.stopRequested, 0);
}

// Closing the window during a run: abort ends it at the next step and for good.
TEST(MotionThread, AbortDuringARunEndsItAndEveryLaterMotion) {
    ThreadedMachine t;
    const JobEnd end = t.runHeld(MotionJob::Program, t.program("G1 X1\r\nG1 Y1\r\nM2\r\n"), 10,
                                 [&](uint64_t) { t.motion.abort(); });
    EXPECT_TRUE(end.aborted);
    EXPECT_EQ(t.machine.state.position[0], 10);
    EXPECT_EQ(t.machine.state.position[1], 0);
    EXPECT_TRUE(t.stepLineHigh(2));
    t.run(MotionJob::Entry, t.entry("G1 X2"));
    EXPECT_EQ(t.machine.state.position[0], 10);
}

// A termination signal that came before a job began (or between a run's lines) aborts it
// before its first step; a motion under way is ended by the flag the signal's handler raises.
std::atomic<bool> terminationForTest{false};
TEST(MotionThread, ATerminationRequestAbortsTheNextJobBeforeItsFirstStep) {
    ThreadedMachine t;
    t.motion.stop();  // watchTermination comes before start: a fresh thread
    std::promise<JobEnd> ended;
    MotionThread::Hooks hooks;
    hooks.jobEnded = [&](const JobEnd& end) { ended.set_value(end); };
    MotionThread motion(hooks);
    terminationForTest = false;
    motion.watchTermination([] { return terminationForTest.load(); });
    Machine machine{t.port, t.counter, t.display, motion};
    machine.state = t.machine.state;
    motion.start(machine);
    terminationForTest = true;
    motion.submit(MotionJob::Jog, [](Machine& m) { jogAxis(m, AxisId::X, +1, 1.0f); });
    EXPECT_TRUE(ended.get_future().get().aborted);
    motion.stop();  // before the machine it steps goes
    terminationForTest = false;
    EXPECT_EQ(machine.state.position[0], 0);
    EXPECT_EQ(t.edges.rising[0], 0);
}

// Commands given while no job runs are refused: the machine is the caller's to change.
TEST(MotionThread, PostIsRefusedWhileIdle) {
    ThreadedMachine t;
    EXPECT_FALSE(t.motion.postScale(2.0f));
    EXPECT_FALSE(t.motion.postSettings(t.machine.state.settings));
}

}  // namespace
}  // namespace vorlath
