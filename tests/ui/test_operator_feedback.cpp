// The main window explains what it refuses, in the status bar beside the port text, and
// changes nothing else; the menu items that act; the tooltips; the entry box with a
// program line of megabytes.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

#include "tests/ui/controller_fixture.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/main_window/program_check_panel.h"
#include "ui/view/toolpath_view.h"
#include "ui/windows/help_window.h"

using namespace vorlath;

namespace {

using test::Controller;

// What an action must leave alone when it is refused.
struct Snapshot {
    // Positions are whole step counts, while start and target are floats in program units; the
    // tests below read G0 X1 as 400 steps, so X5 gives 2000.
    int32_t position[kAxisCount];
    float start[kAxisCount];
    float target[kAxisCount];
    float scale;
    int32_t lineNumber;
    std::string entry;
    std::string fileName;
    QString caption;

    // Copies the machine state fields that a refused action could disturb, plus the raw texts of
    // the entry box 编辑框2 and the file-name box 编辑框7 and the window caption.
    static Snapshot of(Controller& c) {
        const MachineState& s = c.machine().state;
        Snapshot shot{};
        for (int a = 0; a < kAxisCount; ++a) {
            shot.position[a] = s.position[a];
            shot.start[a] = s.start[a];
            shot.target[a] = s.target[a];
        }
        shot.scale = s.scale;
        shot.lineNumber = s.lineNumber;
        shot.entry = c.find<RawLineEdit>("编辑框2")->rawText();
        shot.fileName = c.find<RawLineEdit>("编辑框7")->rawText();
        shot.caption = c.window().windowTitle();
        return shot;
    }
    // Floats are compared exactly on purpose: a refusal must leave every value as it was, not
    // merely close to it.
    bool operator==(const Snapshot& o) const {
        for (int a = 0; a < kAxisCount; ++a) {
            if (position[a] != o.position[a] || start[a] != o.start[a] ||
                target[a] != o.target[a]) {
                return false;
            }
        }
        return scale == o.scale && lineNumber == o.lineNumber && entry == o.entry &&
               fileName == o.fileName && caption == o.caption;
    }
};

// Refusal messages are read from the status-bar label named "notice".
QString notice(Controller& c) { return c.find<QLabel>("notice")->text(); }

}  // namespace

// Each slot builds its own Controller, so no state passes from one test to the next.
class TestOperatorFeedback : public QObject {
    Q_OBJECT

private slots:
    // ---- Refusals: each says why, and nothing else changes.

    void openDuringARunIsRefusedWithAMessage() {
        Controller c;
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("p.GC", "G0 X5\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        // The chooser is replaced after the program is open, so a true flag here would mean the
        // refused Open still showed the dialog.
        bool asked = false;
        c.window().setProgramFileChooser([&] {
            asked = true;
            return std::optional<std::string>();
        });
        Snapshot before{};
        QVERIFY(c.whileStepping(
            1,
            [&] {
                // The snapshot is taken inside the stepping callback, while the run is in motion,
                // so the comparison after the refusal covers only what the menu item did.
                before = Snapshot::of(c);
                c.menuItem("文件(&F)", "打开(&O)")->trigger();
                QCOMPARE(notice(c),
                         QStringLiteral("运动进行中，不能打开文件：请等它结束，或按急停（Esc）"));
                QVERIFY(Snapshot::of(c) == before);
            },
            [&] { c.find<QPushButton>("按钮7")->click(); }));
        QVERIFY(!asked);
        // The run was not cut short by the refusal: 5 mm at 400 steps each gives 2000.
        QCOMPARE(c.machine().state.position[0], 2000);  // the run went on to its end
    }

    // The open dialog is modal, but the window's events run while it is open: the keyboard
    // timer starts a jog for a jog key held down meanwhile. The file chosen is then refused
    // as an Open during motion is, and the program stays as it was under the moving machine.
    void aJogStartedWhileTheOpenDialogIsUpRefusesTheFileChosen() {
        Controller c;
        QVERIFY(c.start());
        // Key events reach the window's keyboard timer only when the window is active, so the test
        // waits for activation before pressing keys.
        QApplication::setActiveWindow(&c.window());
        QVERIFY(QTest::qWaitForWindowActive(&c.window()));
        c.chooseFile(c.writeProgram("first.GC", "G0 X5\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        // Keyboard control on, and one jog (+Y, 4 steps) from a key press: the timer polls.
        c.find<QCheckBox>("选择框1")->setChecked(true);
        QWidget* focus = c.find<QPushButton>("按钮7");
        focus->setFocus();
        // One key click gives a single jog of 4 steps along +Y, which the next check confirms once
        // the machine is idle.
        QTest::keyClick(focus, Qt::Key_Up);
        QVERIFY(c.idle());
        QCOMPARE(c.machine().state.position[1], 4);

        const Snapshot before = Snapshot::of(c);
        const QString chosen = c.writeProgram("chosen.GC", "G0 X1\r\nM2\r\n");
        bool jogStarted = false;
        c.window().setProgramFileChooser([&] {
            // The chooser runs while the modal dialog is up; holding the counter at its first wait
            // keeps the jog busy until the file name is returned.
            c.counter.holdAtWait(1);  // the jog stands inside its first step
            KeyState& keys = c.window().keyState();
            keys.press(JogKey::Up, false);
            // Both conditions must hold: motion has started from the held key, and the jog is
            // parked inside its first step, so Open sees motion under way.
            jogStarted = QTest::qWaitFor([&] { return c.window().motionBusy(); }, 5000) &&
                         c.counter.waitUntilHeld();
            keys.release(JogKey::Up, false);
            return std::optional<std::string>(QFile::encodeName(chosen).toStdString());
        });
        c.menuItem("文件(&F)", "打开(&O)")->trigger();
        QVERIFY(jogStarted);
        QVERIFY(c.window().motionBusy());
        QCOMPARE(notice(c),
                 QStringLiteral("运动进行中，不能打开文件：请等它结束，或按急停（Esc）"));
        QCOMPARE(c.find<RawLineEdit>("编辑框7")->rawText(), before.fileName);
        QCOMPARE(c.window().windowTitle(), before.caption);
        // Releasing the hold lets the jog finish: 4 steps from the first jog plus 4 from this one
        // gives 8.
        c.counter.release();
        QVERIFY(c.idle());
        QCOMPARE(c.machine().state.position[1], 8);  // the jog ran its distance
        // An unchanged line number shows that the chosen file did not replace the program.
        QCOMPARE(c.machine().state.lineNumber, before.lineNumber);
        // The program in force is still the first one: Start runs it.
        c.click("按钮7");
        QCOMPARE(c.machine().state.position[0], 2000);
    }

    void startAfterAProgramEndedWithoutM2SaysSo() {
        Controller c;
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("noend.GC", "G0 X1\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        c.click("按钮7");
        // A file without M2 still runs its moves (X1 gives 400 steps), then stops at the file's
        // end with a notice.
        QCOMPARE(c.machine().state.position[0], 400);
        QCOMPARE(notice(c), QStringLiteral("程序已到文件末尾（文件没有 M2）"));
        const Snapshot before = Snapshot::of(c);
        // A second Start after reaching the end is refused, and the snapshot proves nothing moved
        // or changed.
        c.click("按钮7");
        QCOMPARE(notice(c),
                 QStringLiteral("未运行：程序已到文件末尾（文件没有 M2）。请重新打开文件"));
        QVERIFY(Snapshot::of(c) == before);
    }

    void jogAndEnterWithoutSettingsFileSayWhy() {
        // Without the settings file, every axis has 0 pulses per mm; the port status label names
        // the missing CNC.ini.
        Controller c({.withSettings = false});
        QVERIFY(c.start());
        QVERIFY2(
            c.find<QLabel>("portStatus")->text().contains(QStringLiteral("未找到设置文件 CNC.ini")),
            qPrintable(c.find<QLabel>("portStatus")->text()));
        const Snapshot before = Snapshot::of(c);
        // 按钮4 jogs X and 按钮5 jogs Z; each refusal names its axis and gives the zero pulse count as
        // the reason.
        c.click("按钮4");
        QVERIFY2(notice(c).startsWith(QStringLiteral("X轴不能移动：每毫米脉冲数为 0")),
                 qPrintable(notice(c)));
        QVERIFY(Snapshot::of(c) == before);
        c.click("按钮5");
        QVERIFY(notice(c).startsWith(QStringLiteral("Z轴不能移动")));

        c.typeLine("G0 X1");
        // This snapshot is taken after typing, so the comparison checks that the refused Enter
        // left the typed text exactly as it was.
        const Snapshot typed = Snapshot::of(c);
        c.pressEnter();
        QVERIFY(c.idle());
        QVERIFY2(notice(c).startsWith(QStringLiteral("未运行：各轴每毫米脉冲数为 0")),
                 qPrintable(notice(c)));
        QVERIFY(Snapshot::of(c) == typed);  // not even " \r\n" appended
    }

    void scaleThatIsNoNumberKeepsTheScaleInForce() {
        Controller c;
        QVERIFY(c.start());
        auto* scale = c.find<QLineEdit>("编辑框8");
        // Setting the text alone updates the machine scale, with no Enter needed.
        scale->setText(QStringLiteral("2"));
        QCOMPARE(c.machine().state.scale, 2.0f);
        const Snapshot before = Snapshot::of(c);
        // Empty text, a lone minus sign and text with a leading letter all count as no number;
        // each leaves the scale at 2 and says so.
        for (const char* text : {"abc", "", "-", "x2"}) {
            scale->setText(QString::fromUtf8(text));
            QCOMPARE(notice(c), QStringLiteral("G代码比例不是数字：仍按 2 运行"));
            QVERIFY(Snapshot::of(c) == before);
        }
        // A leading dot is accepted, giving 0.5.
        scale->setText(QStringLiteral(".5"));
        QCOMPARE(c.machine().state.scale, 0.5f);
    }

    void moveOutOfRangeIsRefusedWithAMessage() {
        Controller c;
        QVERIFY(c.start());
        c.enterLine("G0 X1");
        QCOMPARE(c.machine().state.position[0], 400);
        // The entry box is emptied before the out-of-range line is entered.
        c.find<RawLineEdit>("编辑框2")->setRawText({});
        c.enterLine("G0 X99999999");
        QCOMPARE(notice(c), QStringLiteral("移动超出范围，已拒绝：没有移动"));
        const MachineState& s = c.machine().state;
        QCOMPARE(s.position[0], 400);
        // After the refusal, target goes back to the tool's position in program units (1.0), which
        // matches the 400 steps.
        QCOMPARE(s.target[0], 1.0f);  // put back to where the tool is

        // The same line in a program ends the run there, and says so.
        c.chooseFile(c.writeProgram("far.GC", "G0 X2\r\nG0 X99999999\r\nG0 X3\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        c.click("按钮7");
        QCOMPARE(notice(c), QStringLiteral("已停止：这一行的移动超出范围，没有移动"));
        // 800 steps is X2; the run stopped at the out-of-range line, so the X3 line never ran.
        QCOMPARE(s.position[0], 800);
    }

    // ---- Menu items.

    void viewMenuZoomsAsTheToolbarDoes() {
        Controller c;
        QVERIFY(c.start());
        const float startRatio = c.window().toolpathView().state().displayRatio;
        c.menuItem("视图(&V)", "放大")->trigger();
        const float zoomedIn = c.window().toolpathView().state().displayRatio;
        QVERIFY(zoomedIn > startRatio);
        c.menuItem("视图(&V)", "缩小")->trigger();
        // Zooming in and then out returns the view to its starting ratio.
        QCOMPARE(c.window().toolpathView().state().displayRatio, startRatio);
        c.window().onToolbarButton(
            ToolbarButtonId::ZoomIn);  // the toolbar's 放大 gets the same ratio
        QCOMPARE(c.window().toolpathView().state().displayRatio, zoomedIn);
    }

    void helpMenuOpensTheLocalHelpPage() {
        Controller c;
        QVERIFY(c.start());
        c.menuItem("帮助(&H)", "帮助(&H)")->trigger();
        auto* help = c.window().findChild<HelpWindow*>();
        QVERIFY(help != nullptr);
        QVERIFY(help->isVisible());
        QVERIFY(help->page()->toPlainText().contains(QStringLiteral("README.md")));
        // A second trigger reuses the existing help window instead of making another one.
        c.menuItem("帮助(&H)", "帮助(&H)")->trigger();  // the same window again
        QCOMPARE(c.window().findChildren<HelpWindow*>().size(), 1);
    }

    void fileCloseClosesTheProgramAndIsRefusedDuringARun() {
        Controller c;
        QVERIFY(c.start());
        const QString caption = c.window().windowTitle();
        c.chooseFile(c.writeProgram("p.GC", "G0 X5\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        QAction* close = c.menuItem("文件(&F)", "关闭(&C)");
        Snapshot before{};
        // Close gets the same refusal as Open while motion runs, and the file name stays in place
        // afterwards.
        QVERIFY(c.whileStepping(
            1,
            [&] {
                before = Snapshot::of(c);
                close->trigger();
                QCOMPARE(notice(c),
                         QStringLiteral("运动进行中，不能关闭文件：请等它结束，或按急停（Esc）"));
                QVERIFY(Snapshot::of(c) == before);
            },
            [&] { c.find<QPushButton>("按钮7")->click(); }));
        QVERIFY(!c.find<RawLineEdit>("编辑框7")->rawText().empty());

        // Close waits until the program check has finished, so the test shows that closing also
        // clears a completed check.
        QVERIFY(QTest::qWaitFor([&] { return c.window().programCheck().checked().done; }));
        close->trigger();
        // The closed program's check goes with it: nothing is left to ask about at Start.
        QCOMPARE(c.window().programCheck().checked().path, std::string());
        QVERIFY(!c.window().programCheck().checked().done);
        QCOMPARE(c.find<RawLineEdit>("编辑框7")->rawText(), std::string());
        QCOMPARE(c.window().windowTitle(), caption);
        // Closing resets the line number to 0, and the caption returns to the one shown before any
        // file was opened.
        QCOMPARE(c.machine().state.lineNumber, 0);
        const int32_t x = c.machine().state.position[0];
        // Start with no file open is refused, and X keeps its value.
        c.click("按钮7");
        QCOMPARE(notice(c), QStringLiteral("未运行：没有打开G代码文件（文件 → 打开）"));
        QCOMPARE(c.machine().state.position[0], x);
    }

    // ---- Tooltips and geometry.

    void tooltipsNameTheJogKeysAndWhatClearAllDoes() {
        Controller c;
        QVERIFY(c.start());
        const QString keys = c.find<QCheckBox>("选择框1")->toolTip();
        for (const char* key : {"←/→ X", "↑/↓ Y", "PgUp/PgDn Z"}) {
            QVERIFY2(keys.contains(QString::fromUtf8(key)), key);
        }
        // 按钮11's tooltip has to say that it only resets the three readouts and point to homing as
        // the way to move the tool.
        const QString zero = c.find<QPushButton>("按钮11")->toolTip();
        QVERIFY(zero.contains(QStringLiteral("只把三个读数显示改为 0.0000")));
        QVERIFY(zero.contains(QStringLiteral("回原点")));
    }

    void scrollBarsKeepMinimumOneAfterATinyClientArea() {
        Controller c;
        QVERIFY(c.start());
        // Shrinking the client area first and then growing it back checks that the scroll bars
        // recover their ranges after a tiny size.
        c.window().resizeClientArea(QSize(200, 150));
        QTRY_VERIFY(c.window().clientArea()->width() <= 200);
        c.window().resizeClientArea(QSize(792, 566));
        // At a 792×566 client area, the canvas 画板1 is 562×376; the horizontal bar's maximum
        // follows the canvas width.
        QTRY_COMPARE(c.find<QWidget>("画板1")->size(), QSize(562, 376));
        for (const char* name : {"横向滚动条1", "纵向滚动条1"}) {
            QCOMPARE(c.find<QScrollBar>(name)->minimum(), 1);
        }
        QCOMPARE(c.find<QScrollBar>("横向滚动条1")->maximum(), 562);
    }

    // ---- A program line of megabytes: shown cut, run whole.

    void hugeLineIsShownCutAndRunsWhole() {
        Controller c;
        QVERIFY(c.start());
        QByteArray line = "G0 X1 Y1";
        // 4 << 20 adds 4,194,304 spaces after the 8-character command, so the line is a little
        // over 4 MiB.
        line += QByteArray(4 << 20, ' ');
        c.chooseFile(c.writeProgram("huge.GC", line + "\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        c.click("按钮7");
        QCOMPARE(c.machine().state.position[0], 400);
        QCOMPARE(c.machine().state.position[1], 400);
        auto* entry = c.find<RawLineEdit>("编辑框2");
        // After a full run, the entry box holds the last line that was handed over, M2, with "
        // \r\n" added.
        QCOMPARE(entry->rawText(), std::string("M2 \r\n"));
        // The huge line last, without M2: the box ends with it whole, as the motion thread
        // handed it over.
        c.chooseFile(c.writeProgram("huge-last.GC", "G0 X0 Y0\r\n" + line));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        c.click("按钮7");
        QCOMPARE(c.machine().state.position[0], 400);
        // The extra 3 is the appended " \r\n"; the huge line itself arrives in the box in full.
        QCOMPARE(entry->rawText().size(), std::size_t(line.size()) + 3);
        QVERIFY(entry->rawText() == line.toStdString() + " \r\n");
        entry->setRawText(std::string(line.constData(), line.size()));
        QCOMPARE(entry->rawText().size(), std::size_t(line.size()));
        // The raw text stays whole, but the shown text is cut to at most 4096 characters plus one
        // ellipsis.
        QVERIFY(entry->text().size() <= 4097);
        QVERIFY(entry->text().endsWith(QStringLiteral("…")));
        QVERIFY(entry->text().startsWith(QStringLiteral("G0 X1 Y1")));
        // A cut never splits a character.
        entry->setRawText(std::string(4095, 'a') + "\xE4\xB8\xAD" + std::string(10, 'b'));
        // The three-byte sequence would begin at character 4096, so it is dropped whole and only
        // the 4095 'a's are shown before the ellipsis.
        QCOMPARE(entry->text(), QString(4095, 'a') + QStringLiteral("…"));
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot as a test.
QTEST_MAIN(TestOperatorFeedback)
#include "test_operator_feedback.moc"
