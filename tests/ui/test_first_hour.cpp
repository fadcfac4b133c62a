// What a new operator runs into in a first hour: what Save in the settings window means,
// the scale box's messages, the open dialog, controls that do nothing, a first start
// without CNC.ini, and the view's gestures.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

#include "tests/ui/controller_fixture.h"
#include "tests/ui/modal_helpers.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/program_check_panel.h"
#include "ui/settings/settings_dialog.h"
#include "ui/view/canvas_widget.h"
#include "ui/view/toolpath_view.h"
#include "ui/windows/program_file_dialog.h"

using namespace vorlath;

namespace {

using test::Controller;

}  // namespace

class TestFirstHour : public QObject {
    Q_OBJECT

private slots:
    // Save writes the file and loads nothing: the status bar says when it takes effect.
    void saveInTheSettingsWindowSaysWhenItTakesEffect() {
        Controller c;
        QVERIFY(c.start());
        test::whenModal<SettingsDialog>([](SettingsDialog* d) { test::click(d, "按钮1"); });
        c.menuItem("设置(&S)", "选项(&O)")->trigger();
        QVERIFY(c.window().noticeText().contains(QStringLiteral("应用")));
    }

    // The scale box says what it read when the text holds more than a number, or when the
    // scale is 0; a text that is a plain number again takes the message away.
    void scaleBoxSaysWhatItRead_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("scale");
        QTest::addColumn<QStringList>("said");  // parts of the notice; empty: no notice
        QTest::newRow("1,5") << "1,5" << 1.0f
                             << QStringList{"读作 1", "“,5”被忽略", "小数点请用“.”：1.5"};
        QTest::newRow("0") << "0" << 0.0f << QStringList{"比例为 0", "X/Y 不会移动"};
        QTest::newRow("0,5") << "0,5" << 0.0f << QStringList{"“,5”被忽略", "X/Y 不会移动"};
        QTest::newRow("2 mm") << "2 mm" << 2.0f << QStringList{"读作 2", "“mm”被忽略"};
        QTest::newRow("1.5") << "1.5" << 1.5f << QStringList{};
        QTest::newRow("blank after") << "2  " << 2.0f << QStringList{};
    }
    void scaleBoxSaysWhatItRead() {
        QFETCH(QString, typed);
        QFETCH(float, scale);
        QFETCH(QStringList, said);
        Controller c;
        QVERIFY(c.start());
        auto* box = c.find<QLineEdit>("编辑框8");
        box->setText(typed);
        QCOMPARE(c.machine().state.scale, scale);
        const QString notice = c.window().noticeText();
        for (const QString& part : said) QVERIFY2(notice.contains(part), qPrintable(notice));
        if (said.isEmpty()) QCOMPARE(notice, QString());
        box->setText(QStringLiteral("3"));  // plain again
        QCOMPARE(c.window().noticeText(), QString());
    }

    // Controls with nothing to do are greyed and say why, instead of doing nothing silently.
    void controlsWithoutAnActionAreGreyedAndSayWhy() {
        Controller c;
        QVERIFY(c.start());
        auto* save = c.find<QAction>("工具条1_1");
        QVERIFY(save != nullptr);
        QVERIFY(!save->isEnabled());
        QVERIFY(save->toolTip().contains(QStringLiteral("没有可保存的内容")));
        QVERIFY(!c.find<QWidget>("工具条1_按钮1")->property(kNoToolTipProperty).toBool());
        QAction* options = c.menuItem("视图(&V)", "选项(&O)");
        QVERIFY(options != nullptr);
        QVERIFY(!options->isEnabled());
        QVERIFY(!options->toolTip().isEmpty());
    }

    // During the start-up picture no settings have been read: the status bar says nothing
    // about a port yet (not "port address 0"); afterwards it names the port.
    void statusBarIsBlankUntilTheSettingsAreRead() {
        test::ControllerSetup setup;
        setup.realSplashMs = 400;
        Controller c(setup);
        auto* status = c.find<QLabel>("portStatus");
        QString duringSplash = QStringLiteral("<not seen>");
        QTimer::singleShot(250, [&] { duringSplash = status->text(); });
        QVERIFY(c.start());
        QCOMPARE(duringSplash, QString());
        QVERIFY(status->text().contains(QStringLiteral("888")));
    }

    // A CNC.ini whose output pin is X's step pin is refused at start-up: the status bar
    // names the key, and the machine runs with nothing configured (no port is written).
    void aRefusedSettingsValueIsNamedAndNothingIsConfigured() {
        Controller c;
        QFile ini(c.folder.filePath("CNC.ini"));  // read when the window starts up
        QFile::setPermissions(ini.fileName(), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("OutputPin=2\r\n");
        ini.close();
        QVERIFY(c.start());
        const QString status = c.find<QLabel>("portStatus")->text();
        QVERIFY2(status.contains(QStringLiteral("OutputPin=2")), qPrintable(status));
        QCOMPARE(c.machine().state.settings.portAddress, 0);
        QCOMPARE(c.machine().state.settings.io.outputPin, 0);
    }

    // Fit on a small part of a machine of many steps per mm lands between 1 % and 10 %:
    // there the zoom has half-per-cent rungs, so the part fills most of the canvas instead
    // of half of it, and the label shows the decimal.
    void fitOnASmallPartFillsTheCanvas() {
        Controller c;
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("part.GC", "G0 X0 Y0\r\nG1 X46 Y20\r\nG1 X0\r\nM2\r\n"));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        QTRY_VERIFY(c.window().programCheck().checked().done);
        c.menuItem("视图(&V)", "适合窗口(&W)\tCtrl+F")->trigger();
        const ToolpathView& view = c.window().toolpathView();
        const float ratio = view.state().displayRatio;
        QCOMPARE(ratio, 0.025f);  // whole per cents would give 2 %
        QCOMPARE(c.find<QLabel>("标签7")->text(), QStringLiteral("显示比例:2.5%"));
        QVERIFY(46 * 400 * double(ratio) > 0.8 * view.image().width());
    }

    // The wheel zooms about the pointer (the machine point under it stays under it), and a
    // drag with the left button moves the drawing with the mouse.
    void wheelZoomsAboutThePointerAndDragPans() {
        Controller c;
        QVERIFY(c.start());
        auto* canvas = c.find<CanvasWidget>("画板1");
        ToolpathView& view = c.window().toolpathView();
        const ToolpathViewState& v = view.state();
        const int h = view.image().height();
        const QPoint at(120, 90);
        const double xSteps = (at.x() - v.viewOriginX) / double(v.displayRatio);
        const double ySteps = (h - at.y() - v.viewOriginY) / double(v.displayRatio);
        const auto wheel = [&](int delta) {
            QWheelEvent turn(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(canvas, &turn);
        };
        wheel(120);
        QCOMPARE(v.displayRatio, 0.13f);  // a quarter, on to the next rung
        QCOMPARE(c.find<QLabel>("标签7")->text(), QStringLiteral("显示比例:13%"));
        QVERIFY(std::abs(xSteps * v.displayRatio + v.viewOriginX - at.x()) <= 1.0);
        QVERIFY(std::abs(h - v.viewOriginY - ySteps * v.displayRatio - at.y()) <= 1.0);
        wheel(-120);
        QCOMPARE(v.displayRatio, 0.1f);

        const int32_t x0 = v.viewOriginX, y0 = v.viewOriginY;
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(canvas, QPoint(215, 195));
        QTest::mouseMove(canvas, QPoint(230, 190));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(230, 190));
        QCOMPARE(v.viewOriginX, x0 + 30);
        QCOMPARE(v.viewOriginY, y0 + 10);            // counted up from the bottom
        QTest::mouseMove(canvas, QPoint(300, 300));  // no button: no pan
        QCOMPARE(v.viewOriginX, x0 + 30);
    }

    // The open dialog starts where a program is likely: the open program's folder, else
    // the folder last chosen from, else the samples, else the settings folder; and it
    // lists every file as a second filter.
    void openDialogStartsWhereAProgramIsLikely_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("samples");
        QTest::addColumn<QString>("expected");  // "current", "remembered", "samples", "settings"
        QTest::newRow("program open") << "x/p.GC"
                                      << "r"
                                      << "s"
                                      << "current";
        QTest::newRow("chosen before") << ""
                                       << "r"
                                       << "s"
                                       << "remembered";
        QTest::newRow("first time") << ""
                                    << ""
                                    << "s"
                                    << "samples";
        QTest::newRow("remembered folder gone") << ""
                                                << "gone"
                                                << "s"
                                                << "samples";
        QTest::newRow("no samples installed") << ""
                                              << ""
                                              << ""
                                              << "settings";
    }
    void openDialogStartsWhereAProgramIsLikely() {
        QFETCH(QString, current);
        QFETCH(QString, remembered);
        QFETCH(QString, samples);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const char* sub : {"x", "r", "s", "settings"}) QDir(dir.path()).mkdir(sub);
        const auto in = [&](const QString& name) {
            return name.isEmpty() ? QString() : dir.filePath(name);
        };
        const QString folder = programDialogFolder(in(current), in(remembered), in(samples),
                                                   dir.filePath(QStringLiteral("settings")));
        const QString want =
            expected == QStringLiteral("current")
                ? dir.filePath(QStringLiteral("x"))
                : dir.filePath(expected == QStringLiteral("remembered") ? "r"
                               : expected == QStringLiteral("samples")  ? "s"
                                                                        : "settings");
        QCOMPARE(folder, want);
        const QStringList filters = programDialogFilters().split(QStringLiteral(";;"));
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters[0], programFileFilter());
        QVERIFY(filters[1].endsWith(QStringLiteral("(*)")));
    }
};

QTEST_MAIN(TestFirstHour)
#include "test_first_hour.moc"
