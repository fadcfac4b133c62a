// The window at a program's tool change: the run waits with "换刀：T2 …" and the message
// before it over the canvas, in either language; 停止 ends the run there. With
// VORLATH_SHOTS=FOLDER set, the waiting window is also saved as a picture there.
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "tests/ui/controller_fixture.h"
#include "ui/main_window/program_check_panel.h"

namespace vorlath {
namespace {

constexpr const char* kJob =
    "G0 X4 Y3\r\nG1 Z-1\r\nG1 X8\r\nG1 Y12\r\nG1 X4\r\nG1 Y3\r\nG0 Z1\r\nT2\r\n"
    "(MSG, Change to the 1 mm cutter)\r\nM6\r\nG1 Z-0.5\r\nG1 X8 Y12\r\nG0 Z2\r\nM2\r\n";

// The sample settings with tool change on: clearance 5 mm, change position X10 Y-20.
void turnOnToolChange(test::Controller& c) {
    QFile ini(c.folder.filePath("CNC.ini"));
    QVERIFY(ini.open(QIODevice::Append));
    // 换刀=1, 换刀位置X=10, 换刀位置Y=-20, 换刀安全高度=5 in GBK, as CNC.ini holds them.
    const QByteArray keys(
        "\xbb\xbb\xb5\xb6=1\r\n\xbb\xbb\xb5\xb6\xce\xbb\xd6\xc3X="
        "10\r\n\xbb\xbb\xb5\xb6\xce\xbb\xd6\xc3Y=-"
        "20\r\n\xbb\xbb\xb5\xb6\xb0\xb2\xc8\xab\xb8\xdf\xb6\xc8=5\r\n");
    QCOMPARE(ini.write(keys), keys.size());
}

class TestToolChangeWait : public QObject {
    Q_OBJECT
private slots:
    void waitsWithToolAndMessage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zh") << false
                            << QStringLiteral("换刀：T2（继续 / 停止）  Change to the 1 mm cutter");
        QTest::newRow("en") << true
                            << QStringLiteral(
                                   "Tool change: T2 (Resume / Stop)  Change to the 1 mm cutter");
    }
    void waitsWithToolAndMessage() {
        QFETCH(bool, english);
        QFETCH(QString, expected);
        test::ControllerSetup setup;
        setup.language = english ? Language::English : Language::Chinese;
        test::Controller c(setup);
        turnOnToolChange(c);
        QVERIFY(c.start());
        c.chooseFile(c.writeProgram("job.GC", kJob));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        c.click("按钮7");
        QVERIFY(c.app->machine().state.settings.toolChange.enabled);
        QVERIFY2(QTest::qWaitFor([&] { return c.app->session().paused(); }, 10000),
                 qPrintable(c.window().programCheck().runText()));
        // Z rose to the clearance and X/Y went to the change position: 10, -20, 5 mm.
        QCOMPARE(c.machine().state.position[0], 4000);
        QCOMPARE(c.machine().state.position[1], -8000);
        QCOMPARE(c.machine().state.position[2], 2000);
        const QString text = c.window().programCheck().runText();
        QVERIFY2(text.startsWith(expected), qPrintable(text));
        const QByteArray shots = qgetenv("VORLATH_SHOTS");
        if (!shots.isEmpty()) {
            c.window().programCheck().fitView();
            QTest::qWait(300);
            c.window().grab().save(
                QString::fromLocal8Bit(shots) +
                (english ? "/tool_change_wait_en.png" : "/tool_change_wait_zh.png"));
        }
        c.click("按钮8");  // 停止 while waiting: the run ends there
        QVERIFY(!c.app->session().paused());
        QCOMPARE(c.machine().state.lineNumber, 10);  // a later Start makes the change
    }
};

}  // namespace
}  // namespace vorlath

QTEST_MAIN(vorlath::TestToolChangeWait)
#include "test_tool_change_wait.moc"
