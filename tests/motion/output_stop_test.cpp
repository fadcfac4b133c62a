// The spindle/laser output goes off however motion ends (stop, immediate stop, E-stop input,
// limit, end of program, close, signal) and whatever the motion was (program, typed line,
// jog, return to origin, homing, touch-off), and a line typed on its own keeps it on. The
// session runs on its motion thread against the simulated machine; the test thread plays
// the window.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "core/machine/start_up_reset.h"
#include "motion/motion_session.h"
#include "platform/simulated_machine.h"
#include "tests/support/gated_counter.h"
#include "tests/support/job_ends.h"
#include "tests/support/sample_settings.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

std::atomic<bool> gSignalled{false};
bool signalled() { return gSignalled.load(); }

std::shared_ptr<const std::string> text(const char* line) {
    return std::make_shared<const std::string>(line);
}

PortSettings wired() {
    PortSettings s = test::sampleSettings();
    s.io.outputPin = 9;
    s.io.inputs[0].role = InputRole::EStop;
    s.io.inputs[1].role = InputRole::LimitX;
    return s;
}

// The wiring above plus an X home switch and a probe, for homing and the touch-off; only X
// is homed.
PortSettings wiredWithSwitches() {
    PortSettings s = wired();
    s.io.inputs[2].role = InputRole::HomeX;
    s.io.inputs[3].role = InputRole::Probe;
    s.io.homing.order[0] = 'X';
    s.io.homing.order[1] = '\0';
    return s;
}

// The X limit at 0.5 mm; the X home switch at -1 mm and the probe plate at Z -1 mm, far
// enough that homing and the touch-off are still moving at their fifth step.
SimulatedMachineLayout limitAtHalfAMillimetre() {
    SimulatedMachineLayout layout;
    layout.maxMm[0] = 0.5;
    layout.minMm[0] = -1.0;
    layout.plateZMm = -1.0;
    return layout;
}

struct OutputBench {
    test::TempFolder folder;
    SimulatedPort port;
    SimulatedMachine sim{limitAtHalfAMillimetre()};
    test::GatedCounter counter;
    test::JobEnds jobEnds;
    MotionSession session{port, counter, jobEnds.hooks()};

    explicit OutputBench(const PortSettings& settings = wired()) {
        sim.setSettings(settings);
        sim.attach(port);
        session.adoptSettings(settings);
        resetForStartUp(session.machine().state, 1.0f);
        session.thread().watchTermination(&signalled);
        session.start();
    }
    std::optional<JobOutcome> finish() { return session.finishJob(jobEnds.next()); }
    void openProgram(const std::string& program) {
        test::ChosenFile chooser(folder.file("program.GC"));
        std::ofstream(chooser.path, std::ios::binary) << program;
        OpenResult opened = OpenResult::Cancelled;
        ASSERT_EQ(session.openProgram(chooser, opened), Refusal::None);
        fileName = chooser.path;
    }
    bool outputHigh() const { return (port.dataRegister(888) >> 7) & 1; }
    std::string fileName;
};

TEST(OutputPin, GoesOffOnEveryKindOfStop) {
    enum class How { Stop, Immediate, EStop, Limit, ProgramEnd, Close, Signal };
    const struct Case {
        const char* what;
        How how;
        const char* program;  // run with Start; the motion is held at its 5th step
    } cases[] = {
        {"Stop", How::Stop, "M3 G1 X0.1\r\nG1 X0.2\r\nG1 X0.3\r\n"},
        {"immediate stop", How::Immediate, "M3 G1 X0.4\r\n"},
        {"E-stop input", How::EStop, "M3 G1 X0.4\r\n"},
        {"limit switch", How::Limit, "M3 G1 X2\r\n"},
        {"end of program", How::ProgramEnd, "M3 G1 X0.1\r\nM2\r\n"},
        {"close", How::Close, "M3 G1 X0.4\r\n"},
        {"termination signal", How::Signal, "M3 G1 X0.4\r\n"},
    };
    for (const Case& c : cases) {
        OutputBench b;
        b.openProgram(c.program);
        gSignalled = false;
        b.counter.holdAtWait(2 * 5 - 1);
        ASSERT_EQ(b.session.startProgram(text(""), b.fileName), Refusal::None) << c.what;
        ASSERT_TRUE(b.counter.waitUntilHeld()) << c.what;
        EXPECT_TRUE(b.outputHigh()) << c.what << ": M3 switched it on";
        switch (c.how) {
            case How::Stop:
                b.session.stopProgram();
                break;
            case How::Immediate:
                b.session.emergencyStop();
                break;
            case How::EStop:
                b.sim.pressEStop(true);
                break;
            case How::Close:
                b.session.requestClose();
                break;
            case How::Signal:
                gSignalled = true;
                break;
            case How::Limit:
            case How::ProgramEnd:
                break;
        }
        b.counter.release();
        const auto outcome = b.finish();
        gSignalled = false;
        ASSERT_TRUE(outcome) << c.what;
        EXPECT_FALSE(b.outputHigh()) << c.what;
        EXPECT_FALSE(b.session.inputs().outputOn) << c.what;
        const InputStop expected = c.how == How::EStop   ? InputStop::EStop
                                   : c.how == How::Limit ? InputStop::Limit
                                                         : InputStop::None;
        EXPECT_EQ(outcome->inputStop, expected) << c.what;
    }
}

// An immediate stop switches the output off whatever motion it stops, not only a program: a
// typed M3 followed by a jog, a return to origin, homing or a touch-off must not leave a
// laser or spindle running once the operator has stopped the machine.
TEST(OutputPin, GoesOffOnAnImmediateStopOfEveryKindOfMotion) {
    const struct Case {
        MotionJob job;
        const char* what;
        Refusal (*start)(OutputBench&);  // held at its 5th step
    } cases[] = {
        {MotionJob::Program, "program",
         [](OutputBench& b) { return b.session.startProgram(text(""), b.fileName); }},
        {MotionJob::Entry, "typed line",
         [](OutputBench& b) { return b.session.enterLine(text("G1 X0"), ""); }},
        {MotionJob::Jog, "jog", [](OutputBench& b) { return b.session.jog(AxisId::X, -1, 0.2f); }},
        {MotionJob::Origin, "return to origin",
         [](OutputBench& b) {
             return b.session.returnToOrigin({0.4, 0.0, 0.0});
         }},
        {MotionJob::Home, "homing", [](OutputBench& b) { return b.session.startHoming(); }},
        {MotionJob::TouchOff, "touch-off",
         [](OutputBench& b) { return b.session.startTouchOff(); }},
    };
    for (const Case& c : cases) {
        OutputBench b(wiredWithSwitches());
        b.openProgram("M3 G1 X0\r\n");
        // The output on and the tool at X 0.4, from a line typed on its own.
        ASSERT_EQ(b.session.enterLine(text("M3 G0 X0.4"), ""), Refusal::None) << c.what;
        ASSERT_TRUE(b.finish()) << c.what;
        ASSERT_TRUE(b.outputHigh()) << c.what;

        b.counter.holdAtWait(2 * 5 - 1);
        ASSERT_EQ(c.start(b), Refusal::None) << c.what;
        ASSERT_TRUE(b.counter.waitUntilHeld()) << c.what;
        ASSERT_TRUE(b.outputHigh()) << c.what;
        b.session.emergencyStop();
        b.counter.release();
        const auto outcome = b.finish();
        ASSERT_TRUE(outcome) << c.what;
        EXPECT_EQ(outcome->job, c.job) << c.what;
        EXPECT_TRUE(outcome->emergencyStopped) << c.what;
        EXPECT_FALSE(b.outputHigh()) << c.what;
        EXPECT_FALSE(b.session.inputs().outputOn) << c.what;
    }
}

// M3 typed into the entry box switches the output on and leaves it on; M5 switches it off.
// Without an output pin both are ignored, as before.
TEST(OutputPin, ATypedLineKeepsItsOwnSwitching) {
    OutputBench b;
    ASSERT_EQ(b.session.enterLine(text("M3"), ""), Refusal::None);
    ASSERT_TRUE(b.finish());
    EXPECT_TRUE(b.outputHigh());
    ASSERT_EQ(b.session.enterLine(text("M5 G0 X0.01"), ""), Refusal::None);
    ASSERT_TRUE(b.finish());
    EXPECT_FALSE(b.outputHigh());

    PortSettings plain = wired();
    plain.io.outputPin = 0;
    b.session.applySettings(plain);
    ASSERT_TRUE(b.finish());  // the claim
    ASSERT_EQ(b.session.enterLine(text("M3 G0 X0.02"), ""), Refusal::None);
    ASSERT_TRUE(b.finish());
    EXPECT_EQ(b.port.dataRegister(888) & 0x80, 0);
    EXPECT_FALSE(b.session.machine().state.outputWanted);
}

// While the E-stop input is active every motion is refused with its reason, and a limit
// refuses programs; the idle poll sees both without any motion.
TEST(OutputPin, TheIdlePollSeesTheEStopAndRefusesEveryMotion) {
    OutputBench b;
    ASSERT_EQ(b.session.enterLine(text("M3"), ""), Refusal::None);
    ASSERT_TRUE(b.finish());
    ASSERT_TRUE(b.outputHigh());
    b.sim.pressEStop(true);
    for (int i = 0; i < 2000 && !b.session.inputs().eStop; ++i) {  // up to 10 s on a busy host
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(b.session.inputs().eStop);
    EXPECT_FALSE(b.outputHigh()) << "the E-stop switches the output off while idle";
    EXPECT_EQ(b.session.startProgram(text(""), ""), Refusal::EStop);
    EXPECT_EQ(b.session.enterLine(text("G0 X1"), ""), Refusal::EStop);
    EXPECT_EQ(b.session.jog(AxisId::X, +1, 1.0f), Refusal::EStop);
    EXPECT_EQ(b.session.returnToOrigin({1.0, 0.0, 0.0}), Refusal::EStop);
    EXPECT_EQ(b.session.startHoming(), Refusal::EStop);
    EXPECT_EQ(b.session.startTouchOff(), Refusal::EStop);
    EXPECT_FALSE(b.session.busy());
}

}  // namespace
}  // namespace vorlath
