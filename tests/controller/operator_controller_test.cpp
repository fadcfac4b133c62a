// The controller's rules: what Start and Enter hand to the runner, the jog distance and the
// scale as chosen, refusals, run-from-line's decisions and the kept position.
#include "controller/operator_controller.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/controller/controller_fixture.h"

namespace vorlath {
namespace {

// Start and Enter take the controller's file name and entry line, whatever a box showed.
TEST(OperatorController, StartAndEnterUseTheFileNameAndEntryLineItHolds) {
    test::ControllerRig rig;
    rig.startUp();
    rig.open("G0 X1\r\nG0 Y1\r\nM2\r\n");
    EXPECT_EQ(rig.controller.fileName(), rig.folder.file("program.GC"));
    ASSERT_EQ(rig.controller.start(), Refusal::None);
    rig.finish();
    EXPECT_EQ(rig.s.position[1], 400);

    rig.enter("G0 X2");
    EXPECT_EQ(rig.s.position[0], 800);

    // Closed: no program, and Start finds none.
    ASSERT_EQ(rig.controller.closeProgram(), Refusal::None);
    EXPECT_EQ(rig.controller.fileName(), "");
    ASSERT_EQ(rig.controller.start(), Refusal::None);
    EXPECT_EQ(rig.finish()->run->end, RunEnd::NoProgram);
}

TEST(OperatorController, JogsTheChosenDistance) {
    test::ControllerRig rig;
    rig.startUp();
    for (const auto& [text, steps] :
         {std::pair{"0.01", 4}, std::pair{"1", 400}, std::pair{"100", 40000}}) {
        rig.controller.chooseJogDistance(text);
        const int32_t before = rig.s.position[0];
        ASSERT_EQ(rig.controller.jog(AxisId::X, +1), Refusal::None);
        rig.finish();
        EXPECT_EQ(rig.s.position[0] - before, steps) << text;
    }
}

// A held jog key: without a ramp one jog of the chosen distance, as before; with a ramp a
// jog that runs while the key is held and slows to a stop once it is released.
TEST(OperatorController, AHeldJogKeyRunsUntilReleasedOnlyWhenTheAxisRamps) {
    test::ControllerRig rig;
    rig.startUp();
    rig.controller.chooseJogDistance("1");
    ASSERT_EQ(rig.controller.holdJog(AxisId::X, +1), Refusal::None);
    rig.finish();
    EXPECT_EQ(rig.s.position[0], 400);

    PortSettings settings = rig.controller.settingsInForce();
    settings.ramps.axis[0] = {300, 90};
    rig.controller.applySettings(settings);
    rig.finish();  // the port claim of the new settings
    int32_t atRelease = 0;
    const auto outcome = rig.whileStepping(
        3000, [&] { ASSERT_EQ(rig.controller.holdJog(AxisId::X, +1), Refusal::None); },
        [&] {
            EXPECT_EQ(rig.controller.holdJog(AxisId::X, +1), Refusal::InsideJog);
            atRelease = rig.s.position[0];
            rig.controller.releaseJog();
        });
    ASSERT_TRUE(outcome);
    EXPECT_GT(atRelease, 400 + 2000);  // well beyond the chosen 1 mm while held
    // At the rate of 3000 mm/min (20,000 steps/s, the sample's G0 at five times) at most
    // v^2 / 2a = 20000^2 / (2 * 120,000) = 1667 steps after the key was seen up.
    EXPECT_GT(rig.s.position[0], atRelease);
    EXPECT_LE(rig.s.position[0] - atRelease, 1668);
}

// During a run every other request is refused and nothing moves off the path; Stop and the
// scale go to the run.
TEST(OperatorController, RefusesRequestsWhileAProgramRuns) {
    test::ControllerRig rig;
    rig.startUp();
    rig.open("G1 X1\r\nM2\r\n");
    ScaleChange scale;
    const auto outcome = rig.whileStepping(
        2, [&] { ASSERT_EQ(rig.controller.start(), Refusal::None); },
        [&] {
            EXPECT_EQ(rig.controller.startRefusal(), Refusal::Busy);
            EXPECT_EQ(rig.controller.jog(AxisId::Y, +1), Refusal::Busy);
            EXPECT_EQ(rig.controller.enter(), Refusal::Busy);
            EXPECT_EQ(rig.controller.returnToOrigin({1, 1, 1}), Refusal::Busy);
            EXPECT_EQ(rig.controller.closeProgram(), Refusal::Busy);
            EXPECT_EQ(rig.controller.planFromLine(1).refusal, Refusal::Busy);
            scale = rig.controller.setScaleText("2");
        });
    ASSERT_TRUE(outcome && outcome->run);
    EXPECT_EQ(rig.s.position[0], 400);
    EXPECT_EQ(rig.s.position[1], 0);
    EXPECT_FALSE(rig.controller.fileName().empty());
    EXPECT_TRUE(scale.waitsForMotionEnd);
    EXPECT_EQ(rig.s.scale, 2.0f);  // in force once the run has ended
}

// The window's events run while the open dialog is up, and a jog may start meanwhile: the
// file chosen is then refused, and the program in force stays as it was.
TEST(OperatorController, OpenIsRefusedWhenAJogStartedWhileItsDialogWasUp) {
    test::ControllerRig rig;
    rig.startUp();
    rig.open("G0 X1\r\nM2\r\n");
    const std::string first = rig.controller.fileName();
    test::ChosenFile chooser(rig.folder.file("other.GC"));
    std::ofstream(chooser.path, std::ios::binary) << "G0 Y1\r\nM2\r\n";
    chooser.whileOpen = [&] {
        rig.counter.holdAtWait(1);
        ASSERT_EQ(rig.controller.jog(AxisId::Z, +1), Refusal::None);
        EXPECT_TRUE(rig.counter.waitUntilHeld());
    };
    OpenResult opened = OpenResult::Cancelled;
    EXPECT_EQ(rig.controller.openProgram(chooser, opened), Refusal::Busy);
    EXPECT_EQ(opened, OpenResult::Cancelled);
    EXPECT_EQ(rig.controller.fileName(), first);
    rig.counter.release();
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(rig.session.runner().fileName, first);
    EXPECT_EQ(rig.s.position[2], 4);  // the jog's 0.01 mm
    ASSERT_EQ(rig.controller.start(), Refusal::None);
    rig.finish();
    EXPECT_EQ(rig.s.position[0], 400);  // the first program ran
    EXPECT_EQ(rig.s.position[1], 0);
}

TEST(OperatorController, ReadsTheScaleOrKeepsTheOneInForce) {
    struct Case {
        const char* text;
        bool isNumber;
        float inForce;
    };
    test::ControllerRig rig;
    rig.startUp();
    for (const Case& c : {Case{"2 mm", true, 2.0f}, Case{"abc", false, 2.0f}, Case{"", false, 2.0f},
                          Case{".5", true, 0.5f}}) {
        const ScaleChange change = rig.controller.setScaleText(c.text);
        EXPECT_EQ(change.isNumber, c.isNumber) << c.text;
        EXPECT_FALSE(change.waitsForMotionEnd);
        EXPECT_EQ(rig.controller.scaleInForce(), c.inForce) << c.text;
        EXPECT_EQ(rig.s.scale, c.inForce) << c.text;
    }
}

// --- Run from a line ---------------------------------------------------------------------

constexpr const char* kRaisedProgram = "G0 Z3\r\nG0 X2 Y1\r\nG1 Z-1\r\nG1 X4\r\nM2\r\n";

TEST(RunFromLine, SafeZIsTheHighestZBeforeTheLineUnlessAClearanceIsSet) {
    for (const auto& [hasClearance, safeZMm] : {std::pair{false, 3.0f}, std::pair{true, 10.0f}}) {
        test::ControllerRig rig;
        rig.startUp();
        PortSettings settings = rig.controller.settingsInForce();
        settings.pauses.hasClearance = hasClearance;
        settings.pauses.clearanceMm = 10.0f;
        rig.controller.applySettings(settings);
        rig.finish();  // the port claim of the new settings
        rig.open(kRaisedProgram);

        const LinePlan plan = rig.controller.planFromLine(4);
        ASSERT_TRUE(plan.startable());
        EXPECT_EQ(plan.safeZMm, safeZMm);
        // Up to the safe Z, across to X2 Y1, down to Z-1: the question's figures.
        const std::array<double, 4> wayMm{safeZMm, 2.0, 1.0, -1.0};
        for (std::size_t i = 0; i < wayMm.size(); ++i) EXPECT_NEAR(plan.wayMm[i], wayMm[i], 1e-6);
        EXPECT_EQ(plan.legs[2].to, (std::array<int32_t, kAxisCount>{800, 400, -400}));
        EXPECT_EQ(rig.s.position[2], 0);  // deciding moves nothing
    }
}

TEST(RunFromLine, RunsTheApproachThenTheRestAsAFullRunWould) {
    test::ControllerRig whole;
    whole.startUp();
    whole.open(kRaisedProgram);
    ASSERT_EQ(whole.controller.start(), Refusal::None);
    whole.finish();

    test::ControllerRig rig;
    rig.startUp();
    rig.open(kRaisedProgram);
    const LinePlan plan = rig.controller.planFromLine(4);
    ASSERT_EQ(rig.controller.startFromLine(plan), Refusal::None);
    rig.finish();
    for (int a = 0; a < kAxisCount; ++a) EXPECT_EQ(rig.s.position[a], whole.s.position[a]);
    EXPECT_EQ(rig.s.lineNumber, whole.s.lineNumber);
}

TEST(RunFromLine, SaysWhyALineCannotBeStartedFrom) {
    test::ControllerRig rig;
    rig.startUp();
    EXPECT_EQ(rig.controller.planFromLine(1).error, LineStartError::NoSuchLine);  // no program
    rig.open("G0 X1\r\nM2\r\nG0 X2\r\n");
    EXPECT_EQ(rig.controller.planFromLine(9).error, LineStartError::NoSuchLine);
    EXPECT_EQ(rig.controller.planFromLine(3).error, LineStartError::EndsBefore);
    EXPECT_TRUE(rig.controller.planFromLine(2).startable());
}

// --- Start after a stop --------------------------------------------------------------------

// Line 1 raises Z (400 steps), line 2 travels to X2 Y2 (1600 steps of X/Y), line 3 plunges.
constexpr const char* kSquare =
    "G0 Z1\r\nG0 X2 Y2\r\nG1 Z-0.5\r\nG1 X6\r\nG1 Y6\r\nG1 X2\r\nG1 Y2\r\nG0 Z1\r\nM2\r\n";

// A run of the square ended part-way (Stop after line 2, or paused inside it and stopped),
// then the tool was moved or not: Start goes on as it is only where the run left the tool.
TEST(StartAfterAStop, GoesOnOnlyWhereTheRunLeftTheTool) {
    struct Case {
        bool pausedFirst;
        const char* moveBetween;  // a typed line after the stop; null: none
        bool needsApproach;
    };
    for (const Case c : {Case{false, nullptr, false}, Case{true, nullptr, false},
                         Case{false, "G0 X-4 Y-4", true}, Case{true, "G0 Z3", true}}) {
        SCOPED_TRACE(testing::Message()
                     << c.pausedFirst << " " << (c.moveBetween ? c.moveBetween : "-"));
        test::ControllerRig rig;
        rig.startUp();
        rig.open(kSquare);
        rig.whileStepping(
            600, [&] { ASSERT_EQ(rig.controller.start(), Refusal::None); },
            [&] { c.pausedFirst ? rig.controller.pause() : rig.controller.stop(); });
        if (c.pausedFirst) rig.controller.stop();
        ASSERT_EQ(rig.s.lineNumber, 3);
        if (c.moveBetween) rig.enter(c.moveBetween);

        const std::optional<LinePlan> plan = rig.controller.startNeedsApproach();
        ASSERT_EQ(plan.has_value(), c.needsApproach);
        if (plan) {
            EXPECT_TRUE(plan->startable());
            EXPECT_EQ(plan->start.line, 3);
            // Up to Z1, across to the corner, down to line 3's start (Z1 before it plunges).
            EXPECT_EQ(plan->legs[2].to, (std::array<int32_t, kAxisCount>{800, 800, 400}));
            EXPECT_EQ(rig.controller.startNeedsApproach()->start.line, 3);  // asked, not taken
        }
    }
}

// The approach taken, the run ends as a whole run; cut short on its way, the next Start
// still asks; after an open or a run to M2 nothing is asked.
TEST(StartAfterAStop, TheApproachRunsTheRestAndACutApproachAsksAgain) {
    test::ControllerRig whole;
    whole.startUp();
    whole.open(kSquare);
    ASSERT_EQ(whole.controller.start(), Refusal::None);
    whole.finish();

    test::ControllerRig rig;
    rig.startUp();
    rig.open(kSquare);
    rig.whileStepping(
        600, [&] { ASSERT_EQ(rig.controller.start(), Refusal::None); },
        [&] { rig.controller.stop(); });
    rig.enter("G0 X-4 Y-4");
    rig.whileStepping(
        10,
        [&] {
            ASSERT_EQ(rig.controller.startFromLine(*rig.controller.startNeedsApproach()),
                      Refusal::None);
        },
        [&] { rig.controller.emergencyStop(); });
    ASSERT_TRUE(rig.controller.startNeedsApproach());

    ASSERT_EQ(rig.controller.startFromLine(*rig.controller.startNeedsApproach()), Refusal::None);
    rig.finish();
    for (int a = 0; a < kAxisCount; ++a) EXPECT_EQ(rig.s.position[a], whole.s.position[a]);
    EXPECT_EQ(rig.s.lineNumber, 1);  // ended by its M2
    rig.enter("G0 X-4 Y-4");
    EXPECT_FALSE(rig.controller.startNeedsApproach());

    rig.whileStepping(
        600, [&] { ASSERT_EQ(rig.controller.start(), Refusal::None); },
        [&] { rig.controller.stop(); });
    rig.enter("G0 X-4 Y-4");
    rig.open(kSquare);
    EXPECT_FALSE(rig.controller.startNeedsApproach());
}

// Stop with no run has nothing to stop: the next Start runs the whole program.
TEST(StartAfterAStop, AStopWithNothingRunningIsNotKept) {
    test::ControllerRig rig;
    rig.startUp();
    rig.open(kSquare);
    rig.controller.stop();
    EXPECT_EQ(rig.s.stopRequested, 0);
    ASSERT_EQ(rig.controller.start(), Refusal::None);
    const std::optional<JobOutcome> run = rig.finish();
    ASSERT_TRUE(run && run->run);
    EXPECT_EQ(run->run->linesRun, 9);
}

// --- The kept position -----------------------------------------------------------------

KeptPosition keptSample() {
    KeptPosition kept;
    kept.positionSteps = {4000, -800, 120};
    kept.readoutsMm = {10.0, -2.0, 0.3};
    kept.programPoint = {10.0f, -2.0f, 0.3f};
    return kept;
}

// Not homed until homed: with a homing switch in CNC.ini the position is unknown from the
// start, and programs and moves to coordinates wait for homing or the operator's word;
// jogs and lines without coordinates run meanwhile.
TEST(NotHomed, ProgramsAndMovesToCoordinatesWaitForHomingOrTheOperatorsWord) {
    test::ControllerRig rig;
    std::ofstream(rig.folder.file("CNC.ini"), std::ios::app) << "Input10=home-x\r\n";
    rig.startUp();
    ASSERT_TRUE(rig.controller.homesToSwitches());
    ASSERT_TRUE(rig.controller.positionUnknown());
    rig.open("G0 X1\r\nM2\r\n");
    EXPECT_EQ(rig.controller.startRefusal(), Refusal::PositionUnknown);
    EXPECT_EQ(rig.controller.start(), Refusal::PositionUnknown);
    EXPECT_EQ(rig.controller.planFromLine(1).refusal, Refusal::PositionUnknown);
    EXPECT_EQ(rig.controller.returnToOrigin({1, 0, 0}), Refusal::PositionUnknown);
    for (const char* line : {"G0 X1", "g1 y2", "G0 (over) Z-1"}) {
        rig.controller.setEntryLine(std::make_shared<const std::string>(line));
        EXPECT_EQ(rig.controller.enter(), Refusal::PositionUnknown) << line;
    }
    rig.enter("M5 (spindle off, not X)");
    ASSERT_EQ(rig.controller.jog(AxisId::X, +1), Refusal::None);
    rig.finish();
    EXPECT_EQ(rig.s.position[0], 4);

    rig.controller.confirmPosition();
    EXPECT_FALSE(rig.controller.positionUnknown());
    ASSERT_EQ(rig.controller.start(), Refusal::None);
    rig.finish();
    EXPECT_EQ(rig.s.position[0], 4 + 400);  // the jog moved the program's zero with the tool
}

// A machine without homing switches starts with its position known, as it always has;
// settings that add a homing switch make it unknown until homed.
TEST(NotHomed, WithoutHomingSwitchesThePositionIsKnownUntilSomeAreAdded) {
    test::ControllerRig rig;
    rig.startUp();
    EXPECT_FALSE(rig.controller.homesToSwitches());
    EXPECT_FALSE(rig.controller.positionUnknown());
    rig.enter("G0 X1");
    EXPECT_EQ(rig.s.position[0], 400);

    PortSettings settings = rig.controller.settingsInForce();
    settings.io.inputs[0].role = InputRole::HomeX;
    rig.controller.applySettings(settings);
    rig.finish();
    EXPECT_TRUE(rig.controller.positionUnknown());
    rig.controller.setEntryLine(std::make_shared<const std::string>("G0 X2"));
    EXPECT_EQ(rig.controller.enter(), Refusal::PositionUnknown);
}

TEST(KeptPosition, NothingIsOfferedAtZeroOrWhereHomingSwitchesFindThePosition) {
    {
        test::ControllerRig rig(true, /*keepPosition=*/true);
        ASSERT_TRUE(saveKeptPosition(rig.keptPath(), KeptPosition{}));
        rig.startUp();
        EXPECT_FALSE(rig.controller.offerKeptPosition());
    }
    {
        test::ControllerRig rig(true, true);
        ASSERT_TRUE(saveKeptPosition(rig.keptPath(), keptSample()));
        rig.startUp();
        PortSettings settings = rig.controller.settingsInForce();
        settings.io.inputs[0].role = InputRole::HomeZ;
        rig.controller.applySettings(settings);
        rig.finish();
        EXPECT_FALSE(rig.controller.offerKeptPosition());
        EXPECT_FALSE(rig.controller.keptOfferPending());
    }
    {
        test::ControllerRig rig(true, /*keepPosition=*/false);  // no file to keep it in
        rig.startUp();
        EXPECT_FALSE(rig.controller.offerKeptPosition());
    }
}

TEST(KeptPosition, RestoreTakesBackTheCountersAndTheProgramPoint) {
    test::ControllerRig rig(true, true);
    ASSERT_TRUE(saveKeptPosition(rig.keptPath(), keptSample()));
    rig.startUp();
    const std::optional<KeptPosition> offered = rig.controller.offerKeptPosition();
    ASSERT_EQ(offered, keptSample());
    EXPECT_EQ(rig.s.position[0], 0);  // asked, not assumed
    ASSERT_TRUE(rig.controller.restoreKeptPosition(*offered));
    EXPECT_EQ(keepPosition(rig.s, keptSample().readoutsMm), keptSample());
    EXPECT_NEAR(rig.controller.toolZMm(), 0.3, 1e-6);
    // The next line plans from the restored point: G0 X11 moves one mm.
    rig.enter("G0 X11");
    EXPECT_EQ(rig.s.position[0], 4400);
}

// Moving before an answer is the answer "from zero": the offer is withdrawn, a late restore
// changes nothing, and the end keeps where the machine then stands.
TEST(KeptPosition, AMoveWithdrawsTheOfferAndTheEndKeepsWhereTheMachineStands) {
    test::ControllerRig rig(true, true);
    ASSERT_TRUE(saveKeptPosition(rig.keptPath(), keptSample()));
    rig.startUp();
    const std::optional<KeptPosition> offered = rig.controller.offerKeptPosition();
    ASSERT_TRUE(offered);
    rig.controller.keepPositionForNextStart({0, 0, 0});  // unanswered: the file stands
    EXPECT_EQ(loadKeptPosition(rig.keptPath()), keptSample());

    rig.enter("G0 X1 Y2");
    EXPECT_FALSE(rig.controller.keptOfferPending());
    EXPECT_FALSE(rig.controller.restoreKeptPosition(*offered));
    EXPECT_EQ(rig.s.position[0], 400);

    rig.controller.keepPositionForNextStart({1.0, 2.0, 0.0});
    const std::optional<KeptPosition> kept = loadKeptPosition(rig.keptPath());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->positionSteps[0], 400);
    EXPECT_EQ(kept->positionSteps[1], 800);
    EXPECT_EQ(kept->programPoint[1], 2.0f);
    EXPECT_EQ(kept->readoutsMm[1], 2.0);
}

// "从零开始" answers the offer: the end then keeps the machine's position, here its zero.
TEST(KeptPosition, ADeclinedOfferLetsTheEndKeepThePosition) {
    test::ControllerRig rig(true, true);
    ASSERT_TRUE(saveKeptPosition(rig.keptPath(), keptSample()));
    rig.startUp();
    ASSERT_TRUE(rig.controller.offerKeptPosition());
    rig.controller.declineKeptPosition();
    EXPECT_FALSE(rig.controller.restoreKeptPosition(keptSample()));
    rig.controller.keepPositionForNextStart({0, 0, 0});
    EXPECT_EQ(loadKeptPosition(rig.keptPath()), KeptPosition{});
}

// A run paused mid-move ends where it stands before the position is kept: the program point
// kept is the tool's, so the next start has the operator's work zero.
TEST(KeptPosition, APausedRunIsEndedAndPlacedAtTheToolBeforeKeeping) {
    test::ControllerRig rig(true, true);
    rig.startUp();
    rig.open("G1 X10\r\nM2\r\n");
    rig.whileStepping(
        400, [&] { ASSERT_EQ(rig.controller.start(), Refusal::None); },
        [&] { rig.controller.pause(); });
    ASSERT_TRUE(rig.session.paused());
    const int32_t at = rig.s.position[0];
    rig.controller.keepPositionForNextStart({0, 0, 0});
    EXPECT_FALSE(rig.session.paused());
    const std::optional<KeptPosition> kept = loadKeptPosition(rig.keptPath());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->positionSteps[0], at);
    EXPECT_FLOAT_EQ(kept->programPoint[0], at / 400.0f);
}

// 停止 or 急停 pressed while a run is paused ends it with no job: the controller says how,
// from where the pause left it (inside the line, or between two lines).
TEST(PausedRunEnd, InsideALineOrBetweenLinesAndNoneWhenNothingIsPaused) {
    test::ControllerRig rig(true, true);
    rig.startUp();
    EXPECT_EQ(rig.controller.pausedRunEnd(false), std::nullopt);
    rig.open("G1 X10\r\nM2\r\n");
    rig.whileStepping(
        400, [&] { ASSERT_EQ(rig.controller.start(), Refusal::None); },
        [&] { rig.controller.pause(); });
    ASSERT_TRUE(rig.session.paused());
    EXPECT_EQ(rig.controller.pausedRunEnd(false), RunOutcome::StoppedInLine);
    EXPECT_EQ(rig.controller.pausedRunEnd(true), RunOutcome::EmergencyStopped);
    rig.controller.stop();
    EXPECT_EQ(rig.controller.pausedRunEnd(false), std::nullopt);
}

}  // namespace
}  // namespace vorlath
