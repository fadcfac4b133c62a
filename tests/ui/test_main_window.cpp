// The main window as the operator meets it: the state after start-up, the form geometry,
// the layout pass, menus and toolbar, direct entry, Start/Stop, closing during motion.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "core/machine/step_delay.h"
#include "tests/ui/controller_fixture.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/main_window/readout_panel.h"
#include "ui/view/toolpath_view.h"
#include "ui/view/z_indicator.h"

using namespace vorlath;

namespace {

using test::Controller;

// Records whether a tooltip event got as far as the object's own filters.
struct ToolTipProbe : QObject {
    bool reached = false;
    bool eventFilter(QObject*, QEvent* event) override {
        reached = reached || event->type() == QEvent::ToolTip;
        return false;
    }
};

QRect rectOf(QWidget* w) { return w ? w->geometry() : QRect(-1, -1, -1, -1); }

}  // namespace

// Counts the layout requests a widget receives.
struct LayoutRequestCounter : QObject {
    int layoutRequests = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++layoutRequests;
        return false;
    }
};

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // ---- Before the first layout: every control with its form name, text and geometry.

    void controlsHaveFormNamesTextsAndGeometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        struct Row {
            const char* name;
            const char* text;
            QRect geometry;
        };
        const Row rows[] = {
            {"按钮9", "支持作者", {208, 8, 88, 24}},   {"分组框1", "", {0, 32, 616, 408}},
            {"分组框2", "", {632, 32, 160, 152}},      {"分组框3", "", {632, 200, 160, 328}},
            {"分组框4", "", {0, 440, 616, 88}},        {"滑块条1", "", {3, 8, 20, 384}},
            {"动画框1", "", {29, 8, 20, 384}},         {"画板1", "", {48, 8, 544, 368}},
            {"横向滚动条1", "", {48, 378, 544, 20}},   {"纵向滚动条1", "", {594, 8, 20, 368}},
            {"标签1", "X轴", {16, 19, 24, 16}},        {"标签2", "Y轴", {16, 51, 24, 16}},
            {"标签3", "Z轴", {16, 82, 24, 16}},        {"标签11", "", {40, 16, 112, 24}},
            {"标签12", "", {40, 48, 112, 24}},         {"标签13", "", {40, 80, 112, 24}},
            {"标签15", "单位：mm", {20, 117, 48, 20}}, {"按钮11", "全部清零", {80, 115, 72, 24}},
            {"按钮2", "+Y", {55, 16, 50, 25}},         {"按钮3", "-X", {5, 48, 50, 25}},
            {"按钮4", "+X", {104, 48, 50, 25}},        {"按钮1", "-Y", {54, 80, 50, 25}},
            {"按钮5", "-Z", {8, 128, 50, 25}},         {"按钮6", "+Z", {104, 128, 50, 25}},
            {"标签9", "单步距离：", {8, 168, 56, 24}}, {"组合框1", "", {64, 168, 56, 20}},
            {"标签10", "mm", {128, 168, 24, 16}},      {"选择框1", "键盘控制", {40, 208, 80, 24}},
            {"按钮7", "开始", {8, 248, 48, 24}},       {"按钮8", "停止", {104, 248, 48, 24}},
            {"按钮10", "回原点", {56, 288, 48, 24}},   {"标签5", "当前行：", {12, 17, 48, 24}},
            {"编辑框2", "", {64, 18, 248, 24}},        {"标签7", "显示比例:", {320, 16, 88, 24}},
            {"滑块条2", "", {408, 18, 200, 22}},       {"标签6", "行数：", {16, 48, 40, 24}},
            {"编辑框1", "", {64, 52, 72, 20}},         {"标签8", "G代码比例:", {200, 51, 64, 24}},
            {"编辑框8", "", {264, 52, 48, 20}},        {"标签4", "文件：", {352, 48, 32, 24}},
            {"编辑框7", "", {392, 50, 216, 24}},
        };
        for (const Row& row : rows) {
            QTest::newRow(row.name)
                << QString::fromUtf8(row.name) << QString::fromUtf8(row.text) << row.geometry;
        }
    }
    void controlsHaveFormNamesTextsAndGeometry() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        Controller c;  // not shown: no layout pass has run
        const QList<QWidget*> found = c.window().findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QWidget* w = found.front();
        QCOMPARE(w->geometry(), geometry);
        if (auto* label = qobject_cast<QLabel*>(w)) QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) QCOMPARE(button->text(), text);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) QCOMPARE(edit->text(), text);
    }

    void formSettingsOfSlidersAndScrollBars() {
        Controller c;
        auto* zSlider = c.find<QSlider>("滑块条1");
        QCOMPARE(zSlider->orientation(), Qt::Vertical);
        QVERIFY(!zSlider->isEnabled());
        QCOMPARE(zSlider->minimum(), 1);
        QCOMPARE(zSlider->maximum(), 100);
        QCOMPARE(zSlider->value(), 50);
        auto* zoom = c.find<QSlider>("滑块条2");
        QCOMPARE(zoom->minimum(), 1);
        QCOMPARE(zoom->maximum(), 150);
        QCOMPARE(zoom->value(), 10);
        for (const char* name : {"横向滚动条1", "纵向滚动条1"}) {
            auto* bar = c.find<QScrollBar>(name);
            QCOMPARE(bar->minimum(), 1);
            QCOMPARE(bar->maximum(), 200);
            QCOMPARE(bar->value(), 100);
        }
        QStringList items;
        auto* jog = c.find<QComboBox>("组合框1");
        for (int i = 0; i < jog->count(); ++i) items << jog->itemText(i);
        QCOMPARE(items, QStringList({"0.01", "0.1", "1", "10", "100"}));
    }

    void menuBarAndToolbarAsTabled() {
        Controller c;
        QVERIFY(c.start());
        QStringList menus;
        for (QAction* menuAction : c.window().menuBar()->actions()) {
            QStringList entry{menuAction->text()};
            for (QAction* item : menuAction->menu()->actions()) {
                entry << (item->isSeparator() ? QStringLiteral("-") : item->text());
                QVERIFY(item->shortcut().isEmpty());
            }
            menus << entry.join(QLatin1Char('|'));
        }
        QCOMPARE(menus, QStringList(
                            {"文件(&F)|打开(&O)|导入G代码…|从此行开始…|关闭(&C)|退出(&X)",
                             "视图(&V)|放大|缩小|刷新(&R)|选项(&O)|-|预览(&P)|适合窗口(&W)\tCtrl+F",
                             "设置(&S)|选项(&O)|端口测试…", "机床(&M)|回零|对刀|确认位置",
                             "帮助(&H)|帮助(&H)|界面语言 / Language…|-|关于(&A)"}));

        auto* toolbar = c.find<QToolBar>("工具条1");
        QVERIFY(toolbar != nullptr);
        QCOMPARE(toolbar->height(), kToolbarHeight);
        QStringList buttons;
        QStringList tips;
        for (QAction* action : toolbar->actions()) {
            if (action->isSeparator()) {
                buttons << QStringLiteral("-");
                continue;
            }
            auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
            QVERIFY(button != nullptr);
            QVERIFY(!button->icon().isNull());
            QAction* own = button->defaultAction();
            buttons << own->text() + QLatin1Char('/') +
                           (own->toolTip() == own->text() ? QString() : own->toolTip());
            // The buttons stay left of 按钮9, which shares the strip.
            QVERIFY(button->geometry().right() < 208);
            // Hovering shows the tooltip of the table, or none at all (the tooltip event
            // never reaches a button without one).
            ToolTipProbe probe;
            button->installEventFilter(&probe);
            QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(button, &hover);
            tips << (probe.reached ? own->toolTip() : QString());
        }
        // 保存 has nothing to do: greyed, its tip says why.
        const QString saveTip =
            QStringLiteral("没有可保存的内容：G代码文件只读不改；设置在“设置”窗口中保存");
        QCOMPARE(buttons, QStringList({"打开/打开G代码文件", "保存/" + saveTip, "-", "放大/",
                                       "缩小/", "-", "设置/端口设置"}));
        QCOMPARE(tips, QStringList({"打开G代码文件", saveTip, "", "", "端口设置"}));
    }

    // ---- Start-up.

    void stateRightAfterStartUp() {
        Controller c;
        QVERIFY(c.start());
        // The splash ran first, before the settings were read.
        QVERIFY(c.splashShown);
        QCOMPARE(c.portAddressDuringSplash, 0);
        // The form's 800 x 600 frame gives a client area of 792 x 566, laid out once.
        QCOMPARE(c.window().clientArea()->size(), QSize(kClientFormWidth, kClientFormHeight));
        QCOMPARE(c.find<QWidget>("画板1")->size(), QSize(562, 376));
        const MachineState& s = c.machine().state;
        QCOMPARE(s.settings.portAddress, 888);
        for (AxisId axis : {AxisId::X, AxisId::Y, AxisId::Z}) {
            QCOMPARE(c.readout(axis), std::string("0.0000"));
            QCOMPARE(s.position[index(axis)], 0);
            QCOMPARE(s.stepSizeMm[index(axis)], 0.0025f);
        }
        for (const char* name : {"标签11", "标签12", "标签13"}) {
            QCOMPARE(c.readoutLabel(name), QStringLiteral("0.0000"));
        }
        QCOMPARE(c.find<QLabel>("标签7")->text(), QStringLiteral("显示比例:10%"));
        QCOMPARE(c.find<QLineEdit>("编辑框8")->text(), QStringLiteral("1"));
        QCOMPARE(c.find<QComboBox>("组合框1")->currentText(), QStringLiteral("0.01"));
        QCOMPARE(c.find<QSlider>("滑块条2")->value(), 10);
        QCOMPARE(s.scale, 1.0f);
        QCOMPARE(c.window().toolpathView().state().displayRatio, 0.1f);
        QCOMPARE(s.stepDelayUs, 25);  // 600 mm/min at 400 pulses per mm
        QCOMPARE(c.window().windowTitle(),
                 QStringLiteral("BrimloVorlathV1.0      -Brimlo网络软件出品"));
        QCOMPARE(c.find<QLineEdit>("编辑框2")->toolTip(),
                 QStringLiteral("此处可以直接输入G代码，按回车键即运行"));
        QCOMPARE(c.find<QPushButton>("按钮7")->toolTip(), QStringLiteral("按此键即运行G代码"));
        QVERIFY(c.window().zIndicator().spriteHandle() != 0);
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
        // The status bar names the backend behind the port address, and nothing else.
        auto* status = c.find<QStatusBar>("状态条1");
        QCOMPARE(status->currentMessage(), QString());
        QCOMPARE(c.window().portStatusText(),
                 QStringLiteral("端口 888 (0x378)：模拟端口（不驱动硬件）"));
    }

    void startUpWithoutSettingsFileStillCompletes() {
        Controller c({.withSettings = false});
        QVERIFY(c.start());
        const MachineState& s = c.machine().state;
        QCOMPARE(s.settings.portAddress, 0);
        QCOMPARE(s.stepSizeMm[0], 0.0f);  // unusable axis: jogs and moves make no steps
        QCOMPARE(s.stepDelayUs, kMaxStepDelayUs);
        QCOMPARE(c.readout(AxisId::X), std::string("0.0000"));
        QCOMPARE(c.window().portStatusText(),
                 QStringLiteral(
                     "端口地址为 0：不输出到任何端口    未找到设置文件 CNC.ini：各项设置为 0"));
        // A jog on the unconfigured axis neither moves nor hangs.
        c.find<QPushButton>("按钮4")->click();
        QCOMPARE(s.position[0], 0);
    }

    // ---- Layout.

    void layoutOf792x566ClientArea() {
        Controller c;
        QVERIFY(c.start());
        c.window().resizeClientArea(QSize(700, 500));  // away and back: a real size change
        QTRY_COMPARE(c.window().clientArea()->size(), QSize(700, 500));
        c.window().resizeClientArea(QSize(792, 566));
        QTRY_COMPARE(c.window().clientArea()->size(), QSize(792, 566));

        QCOMPARE(c.find<QGroupBox>("分组框2")->x(), 632);
        QCOMPARE(c.find<QGroupBox>("分组框3")->x(), 632);
        QCOMPARE(rectOf(c.find<QGroupBox>("分组框2")), QRect(632, 32, 160, 152));
        QCOMPARE(rectOf(c.find<QGroupBox>("分组框3")), QRect(632, 200, 160, 328));
        QCOMPARE(rectOf(c.find<QGroupBox>("分组框1")), QRect(0, 32, 632, 406));
        QCOMPARE(rectOf(c.find<QGroupBox>("分组框4")), QRect(0, 451, 632, 88));
        QCOMPARE(rectOf(c.find<QWidget>("画板1")), QRect(48, 8, 562, 376));
        auto* h = c.find<QScrollBar>("横向滚动条1");
        QCOMPARE(rectOf(h), QRect(48, 386, 562, 20));
        QCOMPARE(h->minimum(), 1);
        QCOMPARE(h->maximum(), 562);
        QCOMPARE(h->value(), 281);
        auto* v = c.find<QScrollBar>("纵向滚动条1");
        QCOMPARE(rectOf(v), QRect(612, 8, 20, 376));
        QCOMPARE(v->minimum(), 1);
        QCOMPARE(v->maximum(), 376);
        QCOMPARE(v->value(), 188);
        const ToolpathViewState& view = c.window().toolpathView().state();
        QCOMPARE(view.viewOriginX, 281);
        QCOMPARE(view.viewOriginY, 188);
        QCOMPARE(c.window().toolpathView().image().size(), QSize(562, 376));
        auto* zSlider = c.find<QSlider>("滑块条1");
        QCOMPARE(rectOf(zSlider), QRect(3, 8, 20, 376));
        QCOMPARE(rectOf(c.find<QWidget>("动画框1")), QRect(29, 8, 20, 376));
        c.window().zIndicator().flush();
        QCOMPARE(zSlider->minimum(), 1);
        QCOMPARE(zSlider->maximum(), 376);
        QCOMPARE(zSlider->value(), 188);
        // The docked strips follow the edges.
        QCOMPARE(rectOf(c.find<QToolBar>("工具条1")), QRect(0, 0, 792, kToolbarHeight));
        QCOMPARE(rectOf(c.find<QStatusBar>("状态条1")), QRect(0, 546, 792, kStatusBarHeight));
    }

    void layoutAt900Wide() {
        Controller c;
        QVERIFY(c.start());
        c.window().resizeClientArea(QSize(900, 566));
        QTRY_COMPARE(c.window().clientArea()->width(), 900);
        QCOMPARE(c.find<QWidget>("画板1")->width(), 670);
        QCOMPARE(c.window().toolpathView().state().viewOriginX, 335);
        QCOMPARE(c.find<QGroupBox>("分组框2")->x(), 740);
    }

    // Below 160 + 70 pixels the groups and the canvas shrink to nothing; moves still draw
    // (off the canvas) without touching memory outside the image.
    void tinyClientAreaLeavesEmptyCanvas() {
        Controller c;
        QVERIFY(c.start());
        c.window().resizeClientArea(QSize(120, 100));
        QTRY_VERIFY(c.window().clientArea()->width() <= 200);
        QCOMPARE(c.find<QWidget>("画板1")->width(), 0);
        c.enterLine("G1 X1 Y1 Z1");
        QCOMPARE(c.machine().state.position[0], 400);
        c.window().resizeClientArea(QSize(792, 566));
        QTRY_COMPARE(c.find<QWidget>("画板1")->size(), QSize(562, 376));
    }

    void resizeDuringMoveClearsDrawingAndRecentres() {
        Controller c;
        QVERIFY(c.start());
        // While the move stands in its first step, the window grows by 100 pixels.
        c.typeLine("G1 X1");
        QVERIFY(c.whileStepping(
            1,
            [&] {
                c.window().resizeClientArea(QSize(892, 566));
                QTRY_COMPARE(c.window().clientArea()->width(), 892);
            },
            [&] { c.pressEnter(); }));
        QCOMPARE(c.window().toolpathView().state().viewOriginX, 331);
        QCOMPARE(c.machine().state.position[0], 400);
        // The dots drawn after the resize sit right of the new origin: the last one at
        // 331 + 400 * 0.1 = 371 on the row of Y = 0.
        const QImage& image = c.window().toolpathView().image();
        const int y = image.height() - 188;
        QCOMPARE(image.pixel(371, y), packedToRgb(kGreenPacked));
    }

    // ---- Direct entry, readouts, manual controls.

    // Only Enter (Return or the keypad's Enter) runs the entry line; every other key is the
    // box's own.
    void onlyEnterRunsTheEntryLine_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void onlyEnterRunsTheEntryLine() {
        QFETCH(int, key);
        Controller c;
        QVERIFY(c.start());
        c.typeLine("G0 X1");
        auto* entry = c.find<RawLineEdit>("编辑框2");
        QTest::keyClick(entry, Qt::Key_Space);
        QTest::keyClick(entry, Qt::Key_Tab);
        QVERIFY(c.idle());
        QCOMPARE(c.machine().state.position[0], 0);
        QCOMPARE(entry->rawText(), std::string("G0 X1 "));
        QTest::keyClick(entry, Qt::Key(key));
        QVERIFY(c.idle());
        QCOMPARE(c.machine().state.position[0], 400);
    }

    void directEntryMovesAndChangesReadouts() {
        Controller c;
        QVERIFY(c.start());
        c.enterLine("G1 X1 Y0.5");
        const MachineState& s = c.machine().state;
        QCOMPARE(s.position[0], 400);
        QCOMPARE(s.position[1], 200);
        QCOMPARE(c.readout(AxisId::X), std::string("1.0000"));
        QCOMPARE(c.readout(AxisId::Y), std::string("0.5000"));
        // The labels were brought up to date when the move ended.
        QCOMPARE(c.readoutLabel("标签11"), QStringLiteral("1.0000"));
        QCOMPARE(c.readoutLabel("标签12"), QStringLiteral("0.5000"));
        // The box shows the line with the appended " \r\n", as the interpreter read it.
        QCOMPARE(c.find<RawLineEdit>("编辑框2")->rawText(), std::string("G1 X1 Y0.5 \r\n"));
        QCOMPARE(*c.app->session().runner().entryLine, std::string("G1 X1 Y0.5 \r\n"));
        QCOMPARE(c.find<QLineEdit>("编辑框2")->text(), QStringLiteral("G1 X1 Y0.5 \r\n"));
        QCOMPARE(s.stepDelayUs, 50);  // the cutting speed, 300 mm/min
        // 回原点 moves back from what the readouts show; 全部清零 only rewrites the texts.
        c.click("按钮10");
        QCOMPARE(s.position[0], 0);
        QCOMPARE(s.position[1], 0);
        c.click("按钮4");  // +X by 0.01 mm
        QCOMPARE(s.position[0], 4);
        c.click("按钮11");
        QCOMPARE(c.readoutLabel("标签11"), QStringLiteral("0.0000"));
        QCOMPARE(s.position[0], 4);
    }

    void readoutsRepaintPerFrameNotPerStep() {
        Controller c;
        QVERIFY(c.start());
        ReadoutPanel& readouts = c.window().readouts();
        readouts.setValue(AxisId::X, 12.5);
        QCOMPARE(readouts.text(AxisId::X), std::string("12.5000"));
        QCOMPARE(c.readoutLabel("标签11"), QStringLiteral("0.0000"));       // model only
        QTRY_COMPARE(c.readoutLabel("标签11"), QStringLiteral("12.5000"));  // next frame
    }

    // A new readout text must not make Qt lay out the readout group again: inside a move
    // that would be one more pause of the step loop every frame.
    void readoutTextsPostNoLayoutRequest() {
        Controller c;
        QVERIFY(c.start());
        auto* group = c.find<QGroupBox>("分组框2");
        QCoreApplication::processEvents();  // what start-up left queued
        LayoutRequestCounter counter;
        group->installEventFilter(&counter);
        ReadoutPanel& readouts = c.window().readouts();
        for (double mm : {1.0, -123.4567, 88888.8888}) {
            readouts.setValue(AxisId::X, mm);
            readouts.setValue(AxisId::Z, mm);
            readouts.flush();
            QCoreApplication::processEvents();
        }
        QCOMPARE(c.readoutLabel("标签11"), QStringLiteral("88888.8888"));
        QCOMPARE(counter.layoutRequests, 0);
        QCOMPARE(c.find<QLabel>("标签13")->size(), QSize(112, 24));
    }

    void entryBoxKeepsRawBytes() {
        Controller c;
        auto* entry = c.find<RawLineEdit>("编辑框2");
        // A GBK comment (not UTF-8) and a line break come back byte for byte.
        const std::string line = "G0 X2 (\xB2\xE2\xCA\xD4) \r\n";
        entry->setRawText(line);
        QCOMPARE(entry->rawText(), line);
        entry->appendRawText("G1 X1 \r\n");
        QCOMPARE(entry->rawText(), line + "G1 X1 \r\n");
        // What the operator types replaces the text.
        entry->selectAll();
        QTest::keyClicks(entry, QStringLiteral("G1 Y3"));
        QCOMPARE(entry->rawText(), std::string("G1 Y3"));
        auto* fileName = c.find<RawLineEdit>("编辑框7");
        fileName->setRawText("/tmp/\xB2\xE2.GC");
        QCOMPARE(fileName->rawText(), std::string("/tmp/\xB2\xE2.GC"));
    }

    void keyboardJogWhileSwitchTicked() {
        Controller c;
        QVERIFY(c.start());
        QApplication::setActiveWindow(&c.window());
        QVERIFY(QTest::qWaitForWindowActive(&c.window()));
        QWidget* focus = c.find<QPushButton>("按钮7");
        focus->setFocus();
        const MachineState& s = c.machine().state;
        // Switch off: the key is remembered but moves nothing.
        QTest::keyPress(focus, Qt::Key_Up);
        QVERIFY(c.window().keyState().isHeld(136));
        QCOMPARE(s.position[1], 0);
        QTest::keyRelease(focus, Qt::Key_Up);
        QVERIFY(!c.window().keyState().isHeld(136));
        // Switch on: the press polls at once, 0.01 mm of +Y is 4 steps; the held key goes
        // on jogging, one jog at a time, from the 10 ms timer.
        c.find<QCheckBox>("选择框1")->setChecked(true);
        QTest::keyPress(focus, Qt::Key_Up);
        QVERIFY(c.window().motionBusy());
        QTRY_VERIFY(c.readout(AxisId::Y) != "0.0000");
        // Losing activation forgets the held key: no runaway jog.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!c.window().keyState().isHeld(136));
        QVERIFY(c.idle());
        const int32_t after = s.position[1];
        QVERIFY(after >= 4);
        QCOMPARE(after % 4, 0);  // whole jogs only
        QTest::qWait(50);        // several ticks of the 10 ms keyboard timer
        QVERIFY(c.idle());
        QCOMPARE(s.position[1], after);
    }

    void toolbarZoomAndRefresh() {
        Controller c;
        QVERIFY(c.start());
        c.window().onToolbarButton(ToolbarButtonId::ZoomIn);
        QCOMPARE(c.find<QSlider>("滑块条2")->value(), 11);
        QCOMPARE(c.find<QLabel>("标签7")->text(), QStringLiteral("显示比例:11%"));
        c.window().onToolbarButton(ToolbarButtonId::ZoomOut);
        c.window().onToolbarButton(ToolbarButtonId::ZoomOut);
        // Below 10 % the steps are half a per cent; the slider shows the nearest whole one.
        QCOMPARE(c.find<QLabel>("标签7")->text(), QStringLiteral("显示比例:9.5%"));
        QCOMPARE(c.find<QSlider>("滑块条2")->value(), 10);
        QCOMPARE(c.window().toolpathView().state().displayRatio, 0.095f);
        for (ToolbarButtonId inert : {ToolbarButtonId::Save, ToolbarButtonId::FileSeparator,
                                      ToolbarButtonId::ViewSeparator})
            c.window().onToolbarButton(inert);  // nothing happens
        QCOMPARE(c.window().toolpathView().state().displayRatio, 0.095f);
    }

    // ---- Program files, Start and Stop.

    void openDialogFilterMatchesUpperAndLowerCase() {
        QVERIFY(programFileFilter().startsWith(QStringLiteral("*.GC (")));
        QTemporaryDir dir;
        for (const char* name : {"a.GC", "b.gc", "c.txt", "d.GCX"}) {
            QFile f(dir.filePath(QString::fromUtf8(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList found =
            QDir(dir.path())
                .entryList(programFilePatterns(), QDir::Files | QDir::CaseSensitive, QDir::Name);
        QCOMPARE(found, QStringList({"a.GC", "b.gc"}));
    }

    void openFromMenuAndToolbarSetTheirCaptions() {
        Controller c;
        QVERIFY(c.start());
        const QString path = c.writeProgram("square.GC", "G0 X1\r\nM2\r\n");
        c.chooseFile(path);
        c.window().onToolbarButton(ToolbarButtonId::Open);
        QCOMPARE(c.window().windowTitle(), QStringLiteral("VorlathV1.0   - ") + path);
        QCOMPARE(c.find<QLineEdit>("编辑框7")->text(), path);
        QAction* open = c.window().menuBar()->actions().at(0)->menu()->actions().at(0);
        open->trigger();
        QCOMPARE(c.window().windowTitle(), QStringLiteral("VorlathV1.0  - ") + path);
        // A cancelled dialog changes nothing.
        c.window().setProgramFileChooser([] { return std::nullopt; });
        open->trigger();
        QCOMPARE(c.window().windowTitle(), QStringLiteral("VorlathV1.0  - ") + path);
        QCOMPARE(c.find<QLineEdit>("编辑框7")->text(), path);
    }

    void startRunsSmallProgramAndStopsAtM2() {
        Controller c;
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("small.gc", "G0 X10\r\nG1 Y5\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        c.click("按钮7");
        const MachineState& s = c.machine().state;
        QCOMPARE(s.position[0], 4000);
        QCOMPARE(s.position[1], 2000);
        QCOMPARE(s.lineNumber, 1);
        QCOMPARE(s.stopRequested, 0);
        QCOMPARE(c.find<QLineEdit>("编辑框1")->text(), QStringLiteral("3"));
        QCOMPARE(c.readoutLabel("标签11"), QStringLiteral("10.0000"));
        QCOMPARE(c.readoutLabel("标签12"), QStringLiteral("5.0000"));
        // Again: the targets are reached already, so nothing moves.
        c.click("按钮7");
        QCOMPARE(s.position[0], 4000);
        QCOMPARE(s.lineNumber, 1);
    }

    void stopEndsRunAfterCurrentLineAndStartResumes() {
        Controller c;
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("long.GC", "G0 X1\r\nG0 X2\r\nG0 X3\r\nG0 X4\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        // Stop is pressed while line 1's move stands in its first step.
        QVERIFY(c.whileStepping(
            1, [&] { c.find<QPushButton>("按钮8")->click(); },
            [&] { c.find<QPushButton>("按钮7")->click(); }));
        const MachineState& s = c.machine().state;
        QCOMPARE(s.position[0], 400);
        QCOMPARE(s.lineNumber, 2);
        QCOMPARE(s.stopRequested, 0);
        c.click("按钮7");  // resumes at line 2, runs to M2
        QCOMPARE(s.position[0], 1600);
        QCOMPARE(s.lineNumber, 1);
    }

    void startDuringMoveIsRefused() {
        Controller c;
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("p.GC", "G0 X5\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        // Start pressed while a direct-entry move runs changes nothing, and says why.
        c.typeLine("G0 Y1");
        QVERIFY(c.whileStepping(
            1,
            [&] {
                c.find<QPushButton>("按钮7")->click();
                QCOMPARE(c.window().noticeText(),
                         QStringLiteral("运动进行中：请等它结束，或按急停（Esc）"));
            },
            [&] { c.pressEnter(); }));
        const MachineState& s = c.machine().state;
        QCOMPARE(s.position[0], 0);
        QCOMPARE(s.position[1], 400);
        QCOMPARE(s.lineNumber, 1);
    }

    // The immediate stop, by the button and by Escape: the move ends after the step in
    // progress, the readouts show where the tool is, the status bar says what happened.
    void emergencyStopEndsTheMoveAtTheNextStep_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("急停 button") << false;
        QTest::newRow("Escape") << true;
    }
    void emergencyStopEndsTheMoveAtTheNextStep() {
        QFETCH(bool, byKey);
        Controller c;
        QVERIFY(c.start());
        QApplication::setActiveWindow(&c.window());
        QVERIFY(QTest::qWaitForWindowActive(&c.window()));
        c.typeLine("G1 X100");
        QVERIFY(c.whileStepping(
            8,
            [&] {
                if (byKey) {
                    QTest::keyClick(c.find<QLineEdit>("编辑框2"), Qt::Key_Escape);
                } else {
                    c.find<QPushButton>("急停")->click();
                }
            },
            [&] { c.pressEnter(); }));
        const MachineState& s = c.machine().state;
        QCOMPARE(s.position[0], 8);
        QCOMPARE(s.target[0], 0.02f);
        QCOMPARE(c.readoutLabel("标签11"), QStringLiteral("0.0200"));
        QVERIFY(c.window().noticeText().contains(QStringLiteral("急停")));
        // The next line plans from where the tool is.
        c.find<QLineEdit>("编辑框2")->clear();
        c.enterLine("G1 X0");
        QCOMPARE(s.position[0], 0);
    }

    // A jog clicked during a program run is refused with a notice and never runs, during the
    // run or after it; the run goes on to its end.
    void jogDuringARunIsRefused() {
        Controller c;
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("run.GC", "G1 X1\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        QVERIFY(c.whileStepping(
            20, [&] { c.find<QPushButton>("按钮2")->click(); },  // +Y by 0.01 mm
            [&] { c.find<QPushButton>("按钮7")->click(); }));
        QCOMPARE(c.machine().state.position[0], 400);
        QCOMPARE(c.machine().state.position[1], 0);
        QCOMPARE(c.machine().state.lineNumber, 1);
        QVERIFY(c.window().noticeText().contains(QStringLiteral("不能点动")));
    }

    // Settings applied during a run wait for its end, and the window says so.
    void settingsAppliedDuringARunAreInForceAfterIt() {
        Controller c;
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("run.GC", "G1 X1\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        PortSettings moved = c.app->session().settingsInForce();
        moved.maxMillingSpeed += 1;
        QVERIFY(c.whileStepping(
            20,
            [&] {
                QVERIFY(c.app->session().applySettings(moved));
                QVERIFY(!(c.machine().state.settings == moved));
            },
            [&] { c.find<QPushButton>("按钮7")->click(); }));
        QCOMPARE(c.machine().state.position[0], 400);
        QVERIFY(c.machine().state.settings == moved);
    }

    // ---- Closing while motion runs.

    void closeDuringMotionEndsMotionThenCloses_data() {
        QTest::addColumn<bool>("programRun");
        QTest::newRow("direct entry") << false;
        QTest::newRow("program run") << true;
    }
    void closeDuringMotionEndsMotionThenCloses() {
        QFETCH(bool, programRun);
        auto c = std::make_unique<Controller>();
        QVERIFY(c->start());
        MainWindow& window = c->window();
        bool visibleAfterExit = false;
        // "退出(&X)" while a 100 mm move (40000 steps) stands in its first step.
        auto exit = [&] {
            window.exitProgram();
            visibleAfterExit = window.isVisible();  // the close waits for the motion
        };
        if (programRun) {
            c->chooseFile(c->writeProgram("far.GC", "G1 X100\r\nG1 Y100\r\nM2\r\n"));
            window.onToolbarButton(ToolbarButtonId::Open);
            QVERIFY(c->whileStepping(1, exit, [&] { c->find<QPushButton>("按钮7")->click(); }));
        } else {
            c->typeLine("G1 X100");
            QVERIFY(c->whileStepping(1, exit, [&] { c->pressEnter(); }));
        }
        QVERIFY(visibleAfterExit);
        QVERIFY(c->machine().flags.abortRequested);
        QCOMPARE(c->machine().state.position[0], 1);  // the step in progress completed
        QCOMPARE(c->machine().state.position[1], 0);  // no further line ran
        QTRY_VERIFY(!window.isVisible());             // then the window closed
        c.reset();                                    // and goes without a crash
    }

    void closeWithoutMotionClosesAtOnce() {
        Controller c;
        QVERIFY(c.start());
        c.window().exitProgram();
        QVERIFY(!c.window().isVisible());
        QVERIFY(!c.machine().flags.abortRequested);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
