// The motion session's rules without a window: one motion at a time, commands to the running
// one, the immediate stop and closing, and what each motion comes back with. The test thread
// plays the window: it hands each job end back to the session, as the window's event loop
// does.
#include "motion/motion_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/machine/start_up_reset.h"
#include "platform/simulated_port.h"
#include "tests/support/gated_counter.h"
#include "tests/support/job_ends.h"
#include "tests/support/sample_settings.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

std::shared_ptr<const std::string> text(const char* line) {
    return std::make_shared<const std::string>(line);
}

struct Session {
    test::TempFolder folder;  // its own program file: ctest runs the cases side by side
    SimulatedPort port;
    test::GatedCounter counter;
    test::JobEnds jobEnds;  // carried over from the motion thread
    MotionSession session{port, counter, jobEnds.hooks()};
    const MachineState& s = session.machine().state;

    Session() {
        session.adoptSettings(test::sampleSettings());  // 400 pulses per mm on every axis
        resetForStartUp(session.machine().state, 1.0f);
        session.start();
    }

    // Waits for the next job end and hands it to the session, as the window does.
    std::optional<JobOutcome> finish() { return session.finishJob(jobEnds.next()); }

    // Starts a motion with `start`, stands inside its step `step`, runs `act` there, lets
    // the motion go on and returns how it came back.
    template <class Start, class Act>
    std::optional<JobOutcome> whileStepping(int step, Start&& start, Act&& act) {
        counter.holdAtWait(2 * step - 1);
        start();
        EXPECT_TRUE(session.busy());
        EXPECT_TRUE(counter.waitUntilHeld());
        act();
        counter.release();
        return finish();
    }

    void openProgram(const std::string& program) {
        test::ChosenFile chooser(folder.file("program.GC"));
        std::ofstream(chooser.path, std::ios::binary) << program;
        OpenResult opened = OpenResult::Cancelled;
        ASSERT_EQ(session.openProgram(chooser, opened), Refusal::None);
        ASSERT_EQ(opened, OpenResult::Opened);
        ASSERT_EQ(session.runner().fileName, chooser.path);
        fileName = chooser.path;
    }
    Refusal start() { return session.startProgram(text(""), fileName); }

    std::string fileName;
};

// While a motion runs nothing else starts and nothing changes; a jog inside a jog is
// dropped without a word.
TEST(MotionSession, RefusesEveryOtherMotionWhileOneRuns) {
    Session t;
    t.openProgram("G1 X1\r\nM2\r\n");
    const auto outcome = t.whileStepping(
        2, [&] { ASSERT_EQ(t.session.jog(AxisId::X, +1, 0.01f), Refusal::None); },
        [&] {
            EXPECT_EQ(t.start(), Refusal::Busy);
            EXPECT_EQ(t.session.enterLine(text("G1 Y1"), ""), Refusal::Busy);
            EXPECT_EQ(t.session.returnToOrigin({1.0, 1.0, 1.0}), Refusal::Busy);
            EXPECT_EQ(t.session.startPortBench([](Machine&) {}), Refusal::Busy);
            EXPECT_EQ(t.session.closeProgram(), Refusal::Busy);
            EXPECT_EQ(t.session.jog(AxisId::Y, +1, 0.01f), Refusal::InsideJog);
        });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->job, MotionJob::Jog);
    EXPECT_EQ(outcome->jog, JogResult::Done);
    EXPECT_FALSE(t.session.busy());
    EXPECT_EQ(t.s.position[0], 4);  // the jog, and nothing else
    EXPECT_EQ(t.s.position[1], 0);
    EXPECT_EQ(t.s.lineNumber, 1);
}

// A jog during a program run is refused and moves nothing: it would take the tool off the
// program's path, and the run would carry on from there. The run goes on to its end.
TEST(MotionSession, AJogDuringARunIsRefusedAndMovesNothing) {
    Session t;
    t.openProgram("G1 X1\r\nG1 Y1\r\nM2\r\n");
    const auto outcome = t.whileStepping(
        10, [&] { ASSERT_EQ(t.start(), Refusal::None); },
        [&] {
            EXPECT_TRUE(t.session.programRunning());
            EXPECT_EQ(t.session.jog(AxisId::Z, +1, 1.0f), Refusal::Busy);
            EXPECT_FALSE(t.session.jogBusy());
        });
    ASSERT_TRUE(outcome && outcome->run);
    EXPECT_EQ(outcome->run->end, RunEnd::Stopped);  // at M2
    EXPECT_EQ(outcome->run->linesRun, 3);
    EXPECT_EQ(t.s.position[0], 400);
    EXPECT_EQ(t.s.position[1], 400);
    EXPECT_EQ(t.s.position[2], 0);  // the jog never ran, during the run or after it
    EXPECT_FALSE(t.session.busy());
}

// Apply during a move: in force for the window at once, for the machine once the move has
// ended (every step of it on the pins and scale it began with); idle, at once, and the
// motion thread claims the port.
TEST(MotionSession, SettingsAndScaleDuringAMoveReachTheMachineWhenItEnds) {
    Session t;
    PortSettings moved = t.session.settingsInForce();
    moved.axis[0].stepPin = 8;
    const auto outcome = t.whileStepping(
        3, [&] { ASSERT_EQ(t.session.enterLine(text("G1 X0.1"), ""), Refusal::None); },
        [&] {
            EXPECT_TRUE(t.session.applySettings(moved));  // waits for the move's end
            EXPECT_TRUE(t.session.setScale(2.0f));
            EXPECT_EQ(t.session.settingsInForce(), moved);
            EXPECT_EQ(t.session.scaleInForce(), 2.0f);
            EXPECT_NE(t.s.settings, moved);
        });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->move, MoveResult::Done);
    EXPECT_EQ(t.s.position[0], 40);  // 0.1 mm at the scale the move began with
    EXPECT_EQ(t.s.settings, moved);
    EXPECT_EQ(t.s.scale, 2.0f);
    ASSERT_EQ(t.session.enterLine(text("G1 X0.2"), ""), Refusal::None);
    ASSERT_TRUE(t.finish());
    EXPECT_EQ(t.s.position[0], 40 + 80);  // 0.1 further at scale 2 is 0.2 mm

    moved.portAddress = 0x278;
    EXPECT_FALSE(t.session.applySettings(moved));  // idle: a claim job for the new port
    EXPECT_TRUE(t.session.busy());
    const auto claim = t.finish();
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->job, MotionJob::Claim);
    EXPECT_EQ(t.s.settings.portAddress, 0x278);
    EXPECT_FALSE(t.session.setScale(0.5f));
    EXPECT_EQ(t.s.scale, 0.5f);
}

// Stop during a run ends it after the current line; Stop with no run has nothing to stop and
// is not kept for the next Start, during another motion or idle.
TEST(MotionSession, StopEndsTheRunAfterItsLineAndIsNotKeptWithoutOne) {
    Session t;
    t.openProgram("G0 X1\r\nG0 X2\r\nM2\r\n");
    const auto outcome = t.whileStepping(
        3, [&] { ASSERT_EQ(t.start(), Refusal::None); }, [&] { t.session.stopProgram(); });
    ASSERT_TRUE(outcome && outcome->run);
    EXPECT_EQ(outcome->run->end, RunEnd::Stopped);
    EXPECT_EQ(outcome->run->linesRun, 1);
    EXPECT_EQ(t.s.position[0], 400);
    EXPECT_EQ(t.s.stopRequested, 0);

    t.whileStepping(
        2, [&] { ASSERT_EQ(t.session.enterLine(text("G0 Z1"), ""), Refusal::None); },
        [&] { t.session.stopProgram(); });
    t.session.stopProgram();
    EXPECT_EQ(t.s.stopRequested, 0);
    ASSERT_EQ(t.start(), Refusal::None);
    const auto next = t.finish();
    ASSERT_TRUE(next && next->run);
    EXPECT_EQ(next->run->linesRun, 2);  // the rest of the program, up to its M2
    EXPECT_EQ(t.s.position[0], 800);
}

// The last ramped run is the last motion that made ramped steps, whatever its kind; a run
// resumed after a pause keeps counting its own steps across a jog made meanwhile.
TEST(MotionSession, TheLastRampedRunIsTheLastMotionWithRampedSteps) {
    Session t;
    EXPECT_FALSE(t.session.lastRunTiming());
    PortSettings ramped = test::sampleSettings();
    for (AxisRamp& axis : ramped.ramps.axis) axis = {20, 60};
    t.session.applySettings(ramped);
    t.finish();  // the claim made no steps: still none
    EXPECT_FALSE(t.session.lastRunTiming());

    ASSERT_EQ(t.session.enterLine(text("G0 X1"), ""), Refusal::None);
    t.finish();
    ASSERT_TRUE(t.session.lastRunTiming());
    EXPECT_EQ(t.session.lastRunTiming()->steps, 400);

    t.openProgram("G1 X2\r\nG1 X3\r\nM2\r\n");
    t.whileStepping(
        100, [&] { ASSERT_EQ(t.start(), Refusal::None); }, [&] { t.session.pause(); });
    ASSERT_TRUE(t.session.paused());
    const int64_t beforePause = t.session.lastRunTiming()->steps;
    ASSERT_EQ(t.session.jog(AxisId::Z, +1, 1.0f), Refusal::None);
    t.finish();
    ASSERT_EQ(t.session.resume(), Refusal::None);
    t.finish();
    // X0 to X3 is 1200 ramped steps, paused or not: the part before the pause counts, and
    // the jog made meanwhile is no part of the run.
    EXPECT_GT(beforePause, 0);
    EXPECT_EQ(t.session.lastRunTiming()->steps, 1200);
}

// The immediate stop ends the motion after the step in progress; pressed while idle, or
// for a motion that has ended, it reaches nothing.
TEST(MotionSession, ImmediateStopEndsTheMotionAndNotTheNextOne) {
    Session t;
    t.session.emergencyStop();  // idle: nothing to stop
    const auto outcome = t.whileStepping(
        5, [&] { ASSERT_EQ(t.session.enterLine(text("G1 X100"), ""), Refusal::None); },
        [&] { t.session.emergencyStop(); });
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->emergencyStopped);
    EXPECT_FALSE(outcome->aborted);
    EXPECT_EQ(t.s.position[0], 5);
    EXPECT_FLOAT_EQ(t.s.target[0], 0.0125f);

    t.session.emergencyStop();
    ASSERT_EQ(t.session.enterLine(text("G1 X1"), ""), Refusal::None);
    const auto next = t.finish();
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->emergencyStopped);
    EXPECT_EQ(t.s.position[0], 400);
}

// Closing while idle closes at once; during a motion the motion ends at its next step and
// its end says the window may close now. A later motion does not start.
TEST(MotionSession, CloseDuringAMotionEndsItFirst) {
    Session t;
    EXPECT_TRUE(t.session.requestClose());
    bool mayClose = true;
    const auto outcome = t.whileStepping(
        1, [&] { ASSERT_EQ(t.session.enterLine(text("G1 X100"), ""), Refusal::None); },
        [&] { mayClose = t.session.requestClose(); });
    EXPECT_FALSE(mayClose);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->aborted);
    EXPECT_TRUE(outcome->closeNow);
    EXPECT_EQ(t.s.position[0], 1);  // the step in progress completed
    EXPECT_TRUE(t.session.requestClose());
}

// What each kind of motion comes back with, and the refusals that start nothing.
TEST(MotionSession, EachMotionComesBackWithItsOwnResult) {
    Session t;
    ASSERT_EQ(t.session.jog(AxisId::Z, -1, 0.01f), Refusal::None);
    auto outcome = t.finish();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->jog, JogResult::Done);
    EXPECT_EQ(outcome->jogAxis, AxisId::Z);
    EXPECT_FALSE(outcome->move || outcome->run);

    ASSERT_EQ(t.session.enterLine(text("G1 X1e30"), ""), Refusal::None);
    outcome = t.finish();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->move, MoveResult::RefusedRange);

    ASSERT_EQ(t.session.returnToOrigin({0.0, 0.0, -0.01}), Refusal::None);
    outcome = t.finish();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->job, MotionJob::Origin);
    EXPECT_EQ(outcome->move, MoveResult::Done);
    EXPECT_EQ(t.s.position[2], 0);

    ASSERT_EQ(t.start(), Refusal::None);  // no program opened
    outcome = t.finish();
    ASSERT_TRUE(outcome && outcome->run);
    EXPECT_EQ(outcome->run->end, RunEnd::NoProgram);
    EXPECT_FALSE(t.session.finishJob(JobEnd{MotionJob::Program, 999}));  // not the running job

    t.session.machine().state.stepSizeMm[1] = 0.0f;  // Y without pulses per mm
    EXPECT_EQ(t.session.jog(AxisId::Y, +1, 1.0f), Refusal::UnusableAxis);
    for (float& size : t.session.machine().state.stepSizeMm) size = 0.0f;
    EXPECT_EQ(t.session.enterLine(text("G1 X1"), ""), Refusal::NoUsableAxis);
    EXPECT_FALSE(t.session.busy());
}

}  // namespace
}  // namespace vorlath
