// A run's state in the window after it was stopped, paused or resumed: Start after a stop
// goes on only where the stop left the tool, a Stop pressed with nothing running is not
// kept, and the run's texts (the paused text, the run clock, the approach's line, the last
// ramped run's record) always tell the present.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include "tests/ui/controller_fixture.h"
#include "tests/ui/modal_helpers.h"
#include "ui/main_window/approach_overlay.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/main_window/program_check_panel.h"
#include "ui/port_test/port_test_window.h"

namespace vorlath {

namespace {

// A square cut at Z-0.5: line 1 raises Z (400 steps), line 2 travels to the corner (800
// steps of X/Y), line 3 plunges.
constexpr const char* kSquare =
    "G0 Z1\r\nG0 X2 Y2\r\nG1 Z-0.5\r\nG1 X6\r\nG1 Y6\r\nG1 X2\r\nG1 Y2\r\nG0 Z1\r\nM2\r\n";

using Steps = std::array<int32_t, kAxisCount>;

Steps positionOf(const MachineState& s) { return {s.position[0], s.position[1], s.position[2]}; }

void openSquare(test::Controller& c) {
    c.chooseFile(c.writeProgram("square.GC", kSquare));
    c.window().onToolbarButton(ToolbarButtonId::Open);
}

// Where the whole program leaves the tool and the run.
struct FullRun {
    Steps end;
    int32_t lineNumber;
};
FullRun fullRun() {
    test::Controller whole;
    whole.start();
    openSquare(whole);
    whole.click("按钮7");
    return {positionOf(whole.machine().state), whole.machine().state.lineNumber};
}

// Answers every question box the window asks while it lives: records its text and what
// the window drew meanwhile, then says yes or no.
class Answers {
public:
    Answers(test::Controller& c, bool yes) : c_(c), yes_(yes) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->isHidden()) return;
            questions << box->text();
            drawn = c_.window().approachOverlay().showing();
            box->button(yes_ ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        poll_.start();
    }
    QStringList questions;
    std::optional<bool> drawn;  // whether the way was drawn while the last one was asked

private:
    test::Controller& c_;
    bool yes_;
    QTimer poll_;
};

// Starts the square and pauses it inside its `step`-th step.
bool pauseInStep(test::Controller& c, int step) {
    return c.whileStepping(
        step, [&] { c.find<QPushButton>("暂停")->click(); },
        [&] { c.find<QPushButton>("按钮7")->click(); });
}

QString runText(test::Controller& c) { return c.window().programCheck().runText(); }

}  // namespace

class TestRunState : public QObject {
    Q_OBJECT
private slots:
    void startAfterAStopAsksTheWayWhenTheToolHasMoved();
    void startAfterAStopGoesOnWhereTheStopLeftTheTool();
    void aStopWithNothingRunningIsNotKept();
    void thePausedTextStaysThroughAJogAndGoesWithStop();
    void theRunClockGoesOnAcrossResume();
    void theApproachShowsTheLineItGoesTo();
    void theLastRampedRunRecordFollowsEveryRampedMotion();
    void thePausedStatusFitsTheWindowInBothLanguages();
};

// Paused in line 2, stopped, moved elsewhere: Start draws the way to line 3's start and asks
// once; declined, nothing moves; accepted, the run ends as a whole run does.
void TestRunState::startAfterAStopAsksTheWayWhenTheToolHasMoved() {
    const FullRun whole = fullRun();
    test::Controller c;
    QVERIFY(c.start());
    openSquare(c);
    QVERIFY(pauseInStep(c, 600));  // 200 steps into line 2
    c.click("按钮8");
    c.enterLine("G0 X-4 Y-4");  // the tool leaves the stopped run's point
    const Steps movedTo = positionOf(c.machine().state);
    {
        Answers no(c, false);
        c.click("按钮7");
        QCOMPARE(no.questions.size(), 1);
        QVERIFY(no.questions.front().contains(QStringLiteral("从第 3 行开始")));
        QCOMPARE(no.drawn, std::optional<bool>(true));
    }
    QCOMPARE(positionOf(c.machine().state), movedTo);
    QVERIFY(!c.window().approachOverlay().showing());

    Answers yes(c, true);
    c.click("按钮7");
    QVERIFY(c.idle());
    QCOMPARE(yes.questions.size(), 1);
    QCOMPARE(positionOf(c.machine().state), whole.end);
    QCOMPARE(c.machine().state.lineNumber, whole.lineNumber);
}

// Stopped after a line, or paused and stopped, with the tool left where the stop put it:
// Start goes on with the next line at once, as it always has.
void TestRunState::startAfterAStopGoesOnWhereTheStopLeftTheTool() {
    const FullRun whole = fullRun();
    for (bool pausedFirst : {false, true}) {
        test::Controller c;
        QVERIFY(c.start());
        openSquare(c);
        if (pausedFirst) {
            QVERIFY(pauseInStep(c, 600));
            c.click("按钮8");
        } else {
            QVERIFY(c.whileStepping(
                600, [&] { c.find<QPushButton>("按钮8")->click(); },
                [&] { c.find<QPushButton>("按钮7")->click(); }));
            QVERIFY(runText(c).contains(QStringLiteral("已停止：第 2 行之后")));
        }
        Answers none(c, false);
        c.click("按钮7");
        QVERIFY(c.idle());
        QCOMPARE(none.questions, QStringList());
        QCOMPARE(positionOf(c.machine().state), whole.end);
        QCOMPARE(c.machine().state.lineNumber, whole.lineNumber);
    }
}

void TestRunState::aStopWithNothingRunningIsNotKept() {
    const FullRun whole = fullRun();
    test::Controller c;
    QVERIFY(c.start());
    openSquare(c);
    c.click("按钮8");
    c.enterLine("G0 Z2");
    c.click("按钮8");
    c.click("按钮7");
    QVERIFY2(runText(c).startsWith(QStringLiteral("运行完成（M2）")), qPrintable(runText(c)));
    QCOMPARE(positionOf(c.machine().state), whole.end);
}

void TestRunState::thePausedTextStaysThroughAJogAndGoesWithStop() {
    for (const char* stop : {"按钮8", "急停"}) {
        test::Controller c;
        QVERIFY(c.start());
        openSquare(c);
        QVERIFY(pauseInStep(c, 600));
        QVERIFY2(runText(c).startsWith(QStringLiteral("已暂停：第 2 行")), qPrintable(runText(c)));
        c.click("按钮6");  // +Z, while paused
        QVERIFY2(runText(c).startsWith(QStringLiteral("已暂停：第 2 行")), qPrintable(runText(c)));
        c.click(stop);
        QVERIFY2(!runText(c).contains(QStringLiteral("已暂停")), qPrintable(runText(c)));
        QVERIFY2(runText(c).contains(QStringLiteral("第 2 行")), qPrintable(runText(c)));
    }
}

// A second of the run passes before the pause (the motion held inside a step); after 继续
// the clock goes on from there instead of starting again at 00:00.
void TestRunState::theRunClockGoesOnAcrossResume() {
    test::Controller c;
    QVERIFY(c.start());
    openSquare(c);
    QVERIFY(c.whileStepping(
        600,
        [&] {
            QTest::qWait(1100);
            c.find<QPushButton>("暂停")->click();
        },
        [&] { c.find<QPushButton>("按钮7")->click(); }));
    QVERIFY2(runText(c).endsWith(QStringLiteral("用时 00:01")), qPrintable(runText(c)));
    c.click("暂停");  // 继续
    QVERIFY2(runText(c).startsWith(QStringLiteral("运行完成（M2）")), qPrintable(runText(c)));
    QVERIFY2(runText(c).endsWith(QStringLiteral("用时 00:01")), qPrintable(runText(c)));
}

// While the approach of 从此行开始 runs, the line boxes and the run's progress name the line
// it goes to, not the line the last run ended on.
void TestRunState::theApproachShowsTheLineItGoesTo() {
    test::Controller c;
    QVERIFY(c.start());
    openSquare(c);
    c.enterLine("G0 X9 Y9");
    QVERIFY(QTest::qWaitFor([&] { return !c.window().programCheck().checking(); }, 10000));
    QString lineBox;
    QString entryBox;
    QString progress;
    QVERIFY(c.whileStepping(
        50,
        [&] {
            c.window().replayMotion();
            lineBox = c.find<QLineEdit>("编辑框1")->text();
            entryBox = c.find<QLineEdit>("编辑框2")->text();
            progress = runText(c);
        },
        [&] { c.window().runFromLine(4, [](const QString&) { return true; }); }));
    QCOMPARE(lineBox, QStringLiteral("4"));
    QCOMPARE(entryBox.trimmed(), QStringLiteral("G1 X6"));
    QVERIFY2(progress.startsWith(QStringLiteral("第 4 / 9 行")), qPrintable(progress));
}

// The port test window's record of the last ramped motion: a typed line and a shuttle run
// are ramped motions as much as a program run is.
void TestRunState::theLastRampedRunRecordFollowsEveryRampedMotion() {
    test::Controller c;
    QVERIFY(c.start());
    PortSettings ramped = c.app->controller().settingsInForce();
    for (AxisRamp& axis : ramped.ramps.axis) axis = {20, 60};
    c.app->controller().applySettings(ramped);
    QVERIFY(c.idle());
    c.enterLine("G0 X1");  // 400 ramped steps
    QAction* portTest = c.menuItem("设置(&S)", "端口测试…");
    QVERIFY(portTest != nullptr);
    bool opened = false;
    test::whenModal<PortTestWindow>([&](PortTestWindow* w) {
        opened = true;
        const QString afterLine = test::labelText(w, "上次运行");
        QVERIFY2(afterLine.startsWith(QStringLiteral("上次运行：400 步")), qPrintable(afterLine));
        w->findChild<QSpinBox*>(QStringLiteral("往返次数"))->setValue(1);
        test::click(w, "往返开始");  // 10 mm out and back on X: 8000 steps
        QVERIFY(QTest::qWaitFor([&] { return !w->testRunning(); }, 10000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return test::labelText(w, "上次运行")
                    .startsWith(QStringLiteral("上次运行：8000 步"));
            },
            5000));
    });
    portTest->trigger();
    QVERIFY(opened);
}

// Paused with the way back drawn, after a jog: the status bar (port, the run's text, the
// check) fits the form's width with nothing cut, in Chinese and in English; what may be
// done while paused is said over the canvas, where there is room for it.
void TestRunState::thePausedStatusFitsTheWindowInBothLanguages() {
    for (Language language : {Language::Chinese, Language::English}) {
        test::Controller c({.language = language});
        QVERIFY(c.start());
        openSquare(c);
        QVERIFY(QTest::qWaitFor([&] { return !c.window().programCheck().checking(); }, 10000));
        QVERIFY(pauseInStep(c, 600));
        c.click("按钮6");
        QVERIFY(c.find<QLabel>("portStatus")->isVisible());
        QVERIFY(!runText(c).isEmpty());
        QVERIFY2(c.clippedInStatusBar().isEmpty(), qPrintable(c.clippedInStatusBar().join(u'|')));
        QVERIFY(c.window().approachOverlay().picture().caption.contains(
            language == Language::English ? QStringLiteral("you may jog")
                                          : QStringLiteral("可以点动")));
    }
}

}  // namespace vorlath

QTEST_MAIN(vorlath::TestRunState)
#include "test_run_state.moc"
