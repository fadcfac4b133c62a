// 暂停 / 继续 through the window: the run waits where it was paused, jogs run, other motion is
// refused, 继续 returns and finishes exactly as an unpaused run, 停止 ends it there.
#include <QPushButton>
#include <QtTest>

#include "tests/ui/controller_fixture.h"
#include "ui/main_window/approach_overlay.h"

namespace vorlath {

namespace {

constexpr const char* kProgram = "G0 X2 Y1\r\nG1 X4 Z-1\r\nG0 Z1\r\nM2\r\n";

std::array<int32_t, kAxisCount> positionOf(const MachineState& s) {
    return {s.position[0], s.position[1], s.position[2]};
}

void openProgram(test::Controller& c) {
    c.chooseFile(c.writeProgram("p.GC", kProgram));
    c.window().onToolbarButton(ToolbarButtonId::Open);
}

// Starts the program and pauses it inside its `step`-th step.
bool pauseInStep(test::Controller& c, int step) {
    return c.whileStepping(
        step, [&] { c.find<QPushButton>("暂停")->click(); },
        [&] { c.find<QPushButton>("按钮7")->click(); });
}

}  // namespace

class TestPauseResume : public QObject {
    Q_OBJECT
private slots:
    void pauseJogResumeEndsAsAnUnpausedRun();
    void stopWhilePausedEndsTheRunThere();
    void runFromLineShowsTheApproachAsksOnceAndEndsAsAFullRun();
};

void TestPauseResume::pauseJogResumeEndsAsAnUnpausedRun() {
    test::Controller whole;
    QVERIFY(whole.start());
    openProgram(whole);
    whole.click("按钮7");
    const std::array<int32_t, kAxisCount> end = positionOf(whole.machine().state);

    test::Controller c;
    QVERIFY(c.start());
    openProgram(c);
    QVERIFY(pauseInStep(c, 1500));  // line 1 makes 1200 steps: 300 steps into line 2
    MotionSession& session = c.app->session();
    QVERIFY(session.paused());
    QVERIFY(c.machine().held.active);
    auto* pause = c.find<QPushButton>("暂停");
    QCOMPARE(pause->text(), QStringLiteral("继续"));
    QVERIFY(c.window().approachOverlay().showing());

    // Other motion waits for 继续 or 停止; jogs run.
    c.click("按钮7");
    QCOMPARE(c.window().noticeText(), QStringLiteral("程序已暂停：请按继续，或按停止结束这次运行"));
    QCOMPARE(session.returnToOrigin({0, 0, 0}), Refusal::Paused);
    const std::array<int32_t, kAxisCount> pausedAt = positionOf(c.machine().state);
    QCOMPARE(session.jog(AxisId::Z, +1, 2.0f), Refusal::None);
    QVERIFY(c.idle());
    QCOMPARE(session.jog(AxisId::X, -1, 1.0f), Refusal::None);
    QVERIFY(c.idle());
    QCOMPARE(c.machine().state.position[2], pausedAt[2] + 800);
    // The way back shown before 继续 starts from where the tool now stands.
    const ApproachPicture& way = c.window().approachOverlay().picture();
    QCOMPARE(way.points.front(), positionOf(c.machine().state));
    QCOMPARE(way.points.back(), pausedAt);

    c.click("暂停");  // 继续
    QVERIFY(!session.paused());
    QCOMPARE(positionOf(c.machine().state), end);
    QCOMPARE(c.machine().state.lineNumber, whole.machine().state.lineNumber);
    QCOMPARE(pause->text(), QStringLiteral("暂停"));
    QVERIFY(!c.window().approachOverlay().showing());
}

void TestPauseResume::stopWhilePausedEndsTheRunThere() {
    for (const char* stop : {"按钮8", "急停"}) {
        test::Controller c;
        QVERIFY(c.start());
        openProgram(c);
        QVERIFY(pauseInStep(c, 100));
        const std::array<int32_t, kAxisCount> pausedAt = positionOf(c.machine().state);
        c.click(stop);
        MotionSession& session = c.app->session();
        QVERIFY(!session.paused());
        QVERIFY(!c.machine().held.active);
        QVERIFY(!c.find<QPushButton>("暂停")->isEnabled());
        QCOMPARE(c.machine().state.stopRequested, 0);
        // The program stands where the tool stopped: a typed line plans from there.
        QCOMPARE(c.machine().state.target[0], pausedAt[0] / 400.0f);
        c.enterLine("G0 X0 Y0");
        QCOMPARE(c.machine().state.position[0], 0);
        QCOMPARE(c.machine().state.position[1], 0);
    }
}

void TestPauseResume::runFromLineShowsTheApproachAsksOnceAndEndsAsAFullRun() {
    test::Controller whole;
    QVERIFY(whole.start());
    openProgram(whole);
    whole.click("按钮7");

    test::Controller c;
    QVERIFY(c.start());
    openProgram(c);
    int asked = 0;
    c.window().runFromLine(2, [&](const QString&) {
        ++asked;
        return false;  // declined: nothing moves, nothing stays drawn
    });
    QVERIFY(c.idle());
    QCOMPARE(positionOf(c.machine().state), (std::array<int32_t, kAxisCount>{0, 0, 0}));
    QVERIFY(!c.window().approachOverlay().showing());

    c.window().runFromLine(2, [&](const QString& question) {
        ++asked;
        // Shown before it moves: from the tool (0,0,0) up to the highest Z so far (0), across
        // to line 2's start (X2 Y1), then down.
        const ApproachPicture& way = c.window().approachOverlay().picture();
        [&] {
            QVERIFY(c.window().approachOverlay().showing());
            QCOMPARE(way.points.back(), (std::array<int32_t, kAxisCount>{800, 400, 0}));
            QVERIFY(question.contains(QStringLiteral("从第 2 行开始")));
        }();
        return true;
    });
    QVERIFY(c.idle());
    QCOMPARE(asked, 2);
    QCOMPARE(positionOf(c.machine().state), positionOf(whole.machine().state));
    QCOMPARE(c.machine().state.lineNumber, whole.machine().state.lineNumber);

    c.window().runFromLine(9, [&](const QString&) { return true; });
    QVERIFY(c.window().noticeText().contains(QStringLiteral("没有这一行")));
}

}  // namespace vorlath

QTEST_MAIN(vorlath::TestPauseResume)
#include "test_pause_resume.moc"
