// The position kept across restarts, as the operator meets it: written at the end, asked
// about at the next start, taken back only on 恢复.
#include <QPushButton>
#include <QtTest>

#include "settings/kept_position.h"
#include "tests/ui/controller_fixture.h"
#include "ui/main_window/kept_position_offer.h"

namespace vorlath {
namespace {

KeptPosition keptSample() {
    KeptPosition kept;
    kept.positionSteps = {4000, -800, 120};
    kept.readoutsMm = {10.0, -2.0, 0.3};
    kept.programPoint = {10.0f, -2.0f, 0.3f};
    return kept;
}

std::string keptPath(test::Controller& c) {
    return c.folder.filePath("position.txt").toStdString();
}

}  // namespace

class TestKeptPosition : public QObject {
    Q_OBJECT
private slots:
    void declinedRestoreLeavesEverythingAtZero();
    void restoreTakesBackPositionReadoutsAndWorkZero();
    void anExitWritesWhereTheMachineStandsAndAMoveWithdrawsTheQuestion();
    void aCloseDuringAMoveKeepsTheProgramPointAtTheTool();
    void theQuestionFitsTheStatusBarInBothLanguages();
};

void TestKeptPosition::declinedRestoreLeavesEverythingAtZero() {
    test::Controller c({.keepPosition = true});
    QVERIFY(saveKeptPosition(keptPath(c), keptSample()));
    QVERIFY(c.start());
    KeptPositionOffer* offer = c.window().keptPositionOffer();
    QVERIFY(offer != nullptr && offer->isVisible());
    // Asked, not assumed: the machine is at 0 until the answer.
    QCOMPARE(c.machine().state.position[0], 0);
    c.click("从零开始");
    QVERIFY(!offer->isVisible());
    const MachineState& s = c.machine().state;
    for (int a = 0; a < kAxisCount; ++a) {
        QCOMPARE(s.position[a], 0);
        QCOMPARE(s.target[a], 0.0f);
        QCOMPARE(c.readout(AxisId(a)), std::string("0.0000"));
    }
}

void TestKeptPosition::restoreTakesBackPositionReadoutsAndWorkZero() {
    test::Controller c({.keepPosition = true});
    QVERIFY(saveKeptPosition(keptPath(c), keptSample()));
    QVERIFY(c.start());
    c.click("恢复");
    const MachineState& s = c.machine().state;
    QCOMPARE(keepPosition(s, c.window().readouts().model().values()), keptSample());
    QCOMPARE(c.readout(AxisId::Y), std::string("-2.0000"));
    // The next line plans from the restored point: G0 X11 moves one mm (400 steps).
    c.enterLine("G0 X11");
    QCOMPARE(s.position[0], 4400);
}

void TestKeptPosition::anExitWritesWhereTheMachineStandsAndAMoveWithdrawsTheQuestion() {
    test::Controller c({.keepPosition = true});
    QVERIFY(saveKeptPosition(keptPath(c), keptSample()));
    QVERIFY(c.start());
    c.enterLine("G0 X1 Y2");  // moving before answering is the answer "from zero"
    QVERIFY(!c.window().keptPositionOffer()->pending());
    QCOMPARE(c.machine().state.position[0], 400);
    c.app.reset();  // the orderly end
    const std::optional<KeptPosition> kept = loadKeptPosition(keptPath(c));
    QVERIFY(kept.has_value());
    QCOMPARE(kept->positionSteps[0], 400);
    QCOMPARE(kept->positionSteps[1], 800);
    QCOMPARE(kept->programPoint[1], 2.0f);
}

// Closing ends a move at its next step: the kept program point is where the tool stopped, so
// the next start's work zero is the one the operator had.
void TestKeptPosition::aCloseDuringAMoveKeepsTheProgramPointAtTheTool() {
    test::Controller c({.keepPosition = true});
    QVERIFY(c.start());
    c.typeLine("G0 X10");
    QVERIFY(c.whileStepping(
        400, [&] { c.window().close(); }, [&] { c.pressEnter(); }));
    c.app.reset();
    const std::optional<KeptPosition> kept = loadKeptPosition(keptPath(c));
    QVERIFY(kept.has_value());
    QCOMPARE(kept->positionSteps[0], 400);
    QCOMPARE(kept->programPoint[0], 1.0f);
}

// The question takes the port text's place while it is asked, with two raised buttons, and
// none of it is cut at the form's width; once answered the port text is back.
void TestKeptPosition::theQuestionFitsTheStatusBarInBothLanguages() {
    for (Language language : {Language::Chinese, Language::English}) {
        test::Controller c({.language = language, .keepPosition = true});
        QVERIFY(saveKeptPosition(keptPath(c), keptSample()));
        QVERIFY(c.start());
        auto* port = c.find<QLabel>("portStatus");
        QVERIFY(!port->isVisible());
        QVERIFY2(c.clippedInStatusBar().isEmpty(), qPrintable(c.clippedInStatusBar().join(u'|')));
        for (const char* answer : {"恢复", "从零开始"}) {
            QVERIFY(!c.find<QPushButton>(answer)->isFlat());
        }
        c.click("恢复");
        QVERIFY(port->isVisible());
        QVERIFY2(c.clippedInStatusBar().isEmpty(), qPrintable(c.clippedInStatusBar().join(u'|')));
    }
}

}  // namespace vorlath

QTEST_MAIN(vorlath::TestKeptPosition)
#include "test_kept_position.moc"
