// The operator's safety across windows: the immediate stop reached from every modal window
// while a move runs, by Escape and by 急停; keys typed into text fields never jog; the
// status bar after a run.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "tests/ui/controller_fixture.h"
#include "tests/ui/modal_helpers.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/program_check_panel.h"
#include "ui/main_window/stop_reach.h"

using namespace vorlath;

namespace {

using test::Controller;

// Opens one of the modal windows that can be opened while a move runs: "menu|item" by the
// menu texts, or a push button of the main window by its form name.
void openModal(Controller& c, const QString& opener) {
    const QStringList path = opener.split(QLatin1Char('|'));
    if (path.size() == 1) {
        c.find<QPushButton>(path[0].toUtf8().constData())->click();
        return;
    }
    QAction* item = c.menuItem(path[0].toUtf8().constData(), path[1].toUtf8().constData());
    QVERIFY2(item != nullptr, qPrintable(opener));
    item->trigger();
}

// A left click delivered as the window system delivers it, so that a modal window blocks it
// exactly as it blocks the operator's mouse.
void clickAsTheOperator(QWidget* widget) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

}  // namespace

class TestOperatorSafety : public QObject {
    Q_OBJECT

private slots:
    // A modal window opened during a move blocks the main window, 急停 among it. Escape
    // pressed in the modal window, or the stand-in of 急停 over the real one, still ends
    // the move after the step in progress; the modal window stays open for the operator.
    void immediateStopFromEveryModalWindow_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("byKey");
        const char* openers[] = {"帮助(&H)|关于(&A)",   "按钮9",
                                 "设置(&S)|选项(&O)",   "设置(&S)|端口测试…",
                                 "文件(&F)|导入G代码…", "帮助(&H)|界面语言 / Language…"};
        for (const char* opener : openers) {
            QTest::addRow("%s, Escape", opener) << QString::fromUtf8(opener) << true;
            QTest::addRow("%s, 急停", opener) << QString::fromUtf8(opener) << false;
        }
    }
    void immediateStopFromEveryModalWindow() {
        QFETCH(QString, opener);
        QFETCH(bool, byKey);
        Controller c;
        QVERIFY(c.start());
        auto* stop = c.find<QPushButton>("急停");
        const MotionFlags& flags = c.machine().flags;
        bool modalSeen = false;
        bool stillOpen = false;
        bool blockedRealButton = false;
        QRect standInAt;
        test::whenModal<QDialog>([&](QDialog* modal) {
            modalSeen = true;
            if (byKey) {
                QWidget* focus = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
                QTest::keyClick(focus, Qt::Key_Escape);
            } else {
                // The real button is out of reach...
                clickAsTheOperator(stop);
                blockedRealButton = !flags.abortRequested;
                // ...its stand-in is not.
                QPushButton* standIn = nullptr;
                QTRY_VERIFY((standIn = modal->findChild<QPushButton*>(
                                 QString::fromUtf8(kStopStandInName))) != nullptr &&
                            standIn->isVisible());
                standInAt = QRect(standIn->mapToGlobal(QPoint(0, 0)), standIn->size());
                clickAsTheOperator(standIn);
            }
            stillOpen = modal->isVisible();
        });
        c.typeLine("G1 X100");
        QVERIFY(c.whileStepping(
            8, [&] { openModal(c, opener); }, [&] { c.pressEnter(); }));
        QVERIFY(modalSeen);
        QVERIFY(stillOpen);
        if (!byKey) {
            QVERIFY(blockedRealButton);
            QCOMPARE(standInAt, QRect(stop->mapToGlobal(QPoint(0, 0)), stop->size()));
        }
        QCOMPARE(c.machine().state.position[0], 8);  // the step in progress, no further
        QVERIFY(c.window().noticeText().contains(QStringLiteral("急停")));
    }

    // With no motion, Escape does what it always did in a modal window (closes it), and no
    // stand-in appears.
    void escapeInAModalWindowWithoutMotionClosesIt() {
        Controller c;
        QVERIFY(c.start());
        bool closed = false;
        bool standIn = true;
        test::whenModal<QDialog>([&](QDialog* modal) {
            QTest::qWait(80);  // longer than the stand-in takes to appear
            standIn =
                modal->findChild<QPushButton*>(QString::fromUtf8(kStopStandInName)) != nullptr;
            QTest::keyClick(modal, Qt::Key_Escape);
            closed = !modal->isVisible();
        });
        openModal(c, QStringLiteral("帮助(&H)|关于(&A)"));
        QVERIFY(closed);
        QVERIFY(!standIn);
    }

    // With keyboard control ticked, the jog keys typed into the entry box or the scale box
    // edit the text and move nothing; the same key with the focus on a button jogs (the
    // control that shows the keys reach the window's keyboard handling at all).
    void jogKeysTypedIntoATextFieldMoveNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("entry box") << QStringLiteral("编辑框2");
        QTest::newRow("scale box") << QStringLiteral("编辑框8");
    }
    void jogKeysTypedIntoATextFieldMoveNothing() {
        QFETCH(QString, field);
        Controller c;
        QVERIFY(c.start());
        QApplication::setActiveWindow(&c.window());
        QVERIFY(QTest::qWaitForWindowActive(&c.window()));
        c.find<QCheckBox>("选择框1")->setChecked(true);
        auto* box = c.find<QLineEdit>(field.toUtf8().constData());
        box->setFocus();
        box->setText(QStringLiteral("1.5"));
        box->setCursorPosition(3);
        QTest::keyClick(box, Qt::Key_Left);
        QCOMPARE(box->cursorPosition(), 2);  // the key went to the text
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp,
                            Qt::Key_PageDown}) {
            QTest::keyPress(box, key);
            QVERIFY(!c.window().motionBusy());
            QTest::keyRelease(box, key);
        }
        QTest::qWait(40);  // ticks of the 10 ms keyboard timer: nothing was kept held
        QVERIFY(c.idle());
        for (int32_t p : c.machine().state.position) QCOMPARE(p, 0);

        auto* button = c.find<QPushButton>("按钮7");
        button->setFocus();
        QTest::keyPress(button, Qt::Key_Left);
        QTest::keyRelease(button, Qt::Key_Left);
        QVERIFY(c.idle());
        QCOMPARE(c.machine().state.position[0], -4);  // one jog of 0.01 mm in -X
    }

    // Each way a run ends is told in the status bar (how, after which line, in how long)
    // and stays there, also while idle frames pass, until the next motion starts.
    void statusAfterARun_data() {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("how");  // run to its end, or Stop / 急停 in line 1
        QTest::addColumn<QString>("shown");
        const QByteArray three = "G0 X1\r\nG0 X2\r\nM2\r\n";
        QTest::newRow("M2") << three << "end"
                            << "运行完成（M2）  用时 00:00";
        QTest::newRow("end of file") << QByteArray("G0 X1\r\nG0 X2\r\n") << "end"
                                     << "运行完成（到文件末尾）  用时 00:00";
        QTest::newRow("Stop") << three << "按钮8"
                              << "已停止：第 1 行之后  用时 00:00";
        QTest::newRow("急停") << three << "急停"
                              << "急停：停在第 1 行  用时 00:00";
        QTest::newRow("out of range") << QByteArray("G0 X1\r\nG0 X100000000\r\nM2\r\n") << "end"
                                      << "已停止：第 2 行超出范围  用时 00:00";
    }
    void statusAfterARun() {
        QFETCH(QByteArray, program);
        QFETCH(QString, how);
        QFETCH(QString, shown);
        Controller c;
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("run.GC", program));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        if (how == QStringLiteral("end")) {
            c.click("按钮7");
        } else {
            QVERIFY(c.whileStepping(
                1, [&] { c.find<QPushButton>(how.toUtf8().constData())->click(); },
                [&] { c.find<QPushButton>("按钮7")->click(); }));
        }
        ProgramCheckPanel& panel = c.window().programCheck();
        QCOMPARE(panel.runText(), shown);
        QTest::qWait(50);  // frames while idle leave it
        QCOMPARE(panel.runText(), shown);
        c.click("按钮2");  // a jog
        QCOMPARE(panel.runText(), QString());
    }
};

QTEST_MAIN(TestOperatorSafety)
#include "test_operator_safety.moc"
