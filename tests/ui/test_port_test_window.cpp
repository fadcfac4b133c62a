// The port test window as the controller opens it: from the 设置 menu and the settings
// window, its pin list from the settings in force, pin writes, the square wave and the
// pulse train on the simulated port, stopping on close, and refusal while a motion runs.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/application.h"
#include "core/machine/step_delay.h"
#include "platform/simulated_port.h"
#include "tests/support/gated_counter.h"
#include "tests/ui/modal_helpers.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/readout_panel.h"
#include "ui/port_test/port_test_window.h"
#include "ui/settings/settings_dialog.h"

using namespace vorlath;

namespace {

constexpr int32_t kPort = 888;  // the sample CNC.ini's address

// The controller over the sample settings, writing to a simulated port the test can read
// and a virtual clock (steps take no wall time).
struct Bench {
    // The copied CNC.ini lands in this folder, which is given as the program folder, so the
    // application starts with the sample settings; the folder is removed with the bench.
    QTemporaryDir folder;
    test::GatedCounter counter;
    // Members are destroyed in reverse order, so app goes before port and counter and the pointers
    // handed to it in options stay valid for its whole life.
    SimulatedPort port;
    std::unique_ptr<Application> app;

    // The settings file is copied before the Application is built so that start() reads it; the
    // empty showSplash keeps a splash window from opening.
    Bench() {
        QFile::copy(VORLATH_SAMPLE_INI, folder.filePath("CNC.ini"));
        ApplicationOptions options;
        options.programFolder = folder.path().toStdString();
        options.port = &port;
        options.counter = &counter;
        options.showSplash = [](QWidget*) {};
        app = std::make_unique<Application>(options);
        app->start();
    }
    MainWindow& window() { return app->mainWindow(); }
    // Start-up must finish within 10 s and then no motion may be left running; either wait timing
    // out makes this false.
    bool started() {
        return QTest::qWaitFor([this] { return window().startUpFinished(); }, 10000) && idle();
    }
    bool idle() {
        return QTest::qWaitFor([this] { return !window().motionBusy(); }, 10000);
    }
    // The byte last written to the data register at kPort, bit 0 for pin 2 up to bit 7 for pin 9.
    uint8_t data() const { return port.dataRegister(kPort); }
    // Walks the menu bar to 设置(&S) and its 端口测试… item; the texts must match exactly, accelerator
    // mark included, or this gives null.
    QAction* portTestItem() {
        for (QAction* menu : window().menuBar()->actions()) {
            if (menu->text() != QStringLiteral("设置(&S)")) continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->text() == QStringLiteral("端口测试…")) return item;
            }
        }
        return nullptr;
    }
    // Opens the window from the menu and runs `act` on it; the window is closed afterwards.
    void withWindow(const std::function<void(PortTestWindow*)>& act) {
        QAction* item = portTestItem();
        QVERIFY(item != nullptr);
        bool ran = false;
        test::whenModal<PortTestWindow>([&](PortTestWindow* w) {
            ran = true;
            act(w);
        });
        item->trigger();
        QVERIFY(ran);
    }
};

// A missing label gives "<missing>" instead of a null dereference, so a QCOMPARE fails showing
// that text.
QString text(QWidget* window, const QString& name) {
    auto* label = window->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<missing>");
}

void press(QWidget* window, const QString& name) {
    QPushButton* button = window->findChild<QPushButton*>(name);
    QVERIFY2(button != nullptr, qPrintable(name));
    button->click();
}

// The test started in `w` has ended and its end has reached the window.
bool ended(Bench& b, PortTestWindow* w) {
    // The machine is waited idle first, then the window's own flag, since the end of a job reaches
    // the window after the machine.
    return b.idle() && QTest::qWaitFor([w] { return !w->testRunning(); }, 5000);
}

}  // namespace

class TestPortTestWindow : public QObject {
    Q_OBJECT

private slots:
    void listsEachPinsRoleFromTheSettingsInForce() {
        Bench b;
        QVERIFY(b.started());
        b.withWindow([&](PortTestWindow* w) {
            // Indexed by pin - 2: pin 2 is roles[0], X步进, and pins 8 and 9 are the two 未用 entries.
            const char* roles[] = {"X步进", "X方向", "Y步进", "Y方向",
                                   "Z步进", "Z方向", "未用",  "未用"};
            for (int pin = 2; pin <= 9; ++pin) {
                QCOMPARE(text(w, QStringLiteral("引脚%1用途").arg(pin)),
                         QString::fromUtf8(roles[pin - 2]));
            }
            QVERIFY(text(w, QStringLiteral("端口信息")).contains(QStringLiteral("888")));
        });
    }

    void roleTextShowsSharedPins() {
        PortSettings s;
        s.axis[0] = {2, 3, 0, 400};
        s.axis[1] = {3, 5, 0, 400};
        // Pin 3 appears in both X's entry and Y's, so its text names both roles and adds the
        // conflict mark.
        QCOMPARE(PortTestWindow::roleText(s, 3), QStringLiteral("X方向、Y步进（冲突）"));
    }

    void aPinActionWritesOnlyItsBit() {
        Bench b;
        QVERIFY(b.started());
        b.withWindow([&](PortTestWindow* w) {
            for (int pin : {5, 9}) {
                const uint8_t before = b.data();
                // Pin 5 gives 1 << 3 = 0x08 and pin 9 gives 1 << 7 = 0x80.
                const uint8_t mask = static_cast<uint8_t>(1u << (pin - 2));
                press(w, QStringLiteral("引脚%1置1").arg(pin));
                QVERIFY(ended(b, w));
                // OR and AND-NOT against the byte read before show that no other bit changed.
                QCOMPARE(b.data(), static_cast<uint8_t>(before | mask));
                press(w, QStringLiteral("引脚%1置0").arg(pin));
                QVERIFY(ended(b, w));
                QCOMPARE(b.data(), static_cast<uint8_t>(before & ~mask));
            }
            QVERIFY(text(w, QStringLiteral("状态")).contains(QStringLiteral("完成")));
        });
    }

    void closingStopsTheSquareWaveAtTheLevelItFound() {
        Bench b;
        QVERIFY(b.started());
        const uint8_t before = b.data();
        b.withWindow([&](PortTestWindow* w) {
            press(w, QStringLiteral("引脚8方波"));
            QVERIFY(QTest::qWaitFor([&] { return b.data() != before; }, 5000));
            // Pin 8 is bit 8 - 2 = 6, hence 0x40.
            QCOMPARE(b.data() ^ before, 0x40);  // only D6 moved
            QVERIFY(b.window().motionBusy());
            // A second test is refused while the wave runs; the status text tells which test holds
            // the port.
            press(w, QStringLiteral("延迟开始"));  // one test at a time
            QCOMPARE(text(w, QStringLiteral("状态")),
                     QStringLiteral("引脚 8 方波 进行中：请先停止"));
            press(w, QStringLiteral("关闭"));
        });
        // Closing the window stops the wave; once idle the register must be back at the byte found
        // before the wave started.
        QVERIFY(b.idle());
        QCOMPARE(b.data(), before);
    }

    void aPulseTrainMovesTheAxisAndItsReadout() {
        Bench b;
        QVERIFY(b.started());
        b.withWindow([&](PortTestWindow* w) {
            // Index 1 of each box selects Y and the negative direction, as the -40 in position[1]
            // checks below.
            w->findChild<QComboBox*>(QStringLiteral("脉冲轴"))->setCurrentIndex(1);
            w->findChild<QComboBox*>(QStringLiteral("脉冲方向"))->setCurrentIndex(1);
            w->findChild<QSpinBox*>(QStringLiteral("脉冲步数"))->setValue(40);
            w->findChild<QSpinBox*>(QStringLiteral("脉冲频率"))->setValue(2000);
            press(w, QStringLiteral("脉冲发送"));
            QVERIFY(ended(b, w));
            QVERIFY(text(w, QStringLiteral("状态")).contains(QStringLiteral("发送 40 步")));
        });
        QCOMPARE(b.app->machine().state.position[1], -40);
        // Compared with stepDelayFor at 600, not at the 2000 set for the pulses.
        QCOMPARE(b.app->machine().state.stepDelayUs,
                 stepDelayFor(b.app->machine().state.settings, 600));
        // 40 steps read as 0.1000, so the sample settings give Y 400 steps per unit.
        QCOMPARE(QString::fromUtf8(std::string(b.window().readouts().text(AxisId::Y)).c_str()),
                 QStringLiteral("-0.1000"));
    }

    void theLatencyTestReportsItsSamples() {
        Bench b;
        QVERIFY(b.started());
        b.withWindow([&](PortTestWindow* w) {
            w->findChild<QSpinBox*>(QStringLiteral("延迟时长"))->setValue(1);
            press(w, QStringLiteral("延迟开始"));
            QVERIFY(ended(b, w));
            // The virtual clock wakes every round exactly on time: 1 s / 100 us rounds.
            QVERIFY2(QTest::qWaitFor(
                         [w] {
                             return text(w, QStringLiteral("延迟结果"))
                                 .contains(QStringLiteral("样本 10000 "));
                         },
                         2000),
                     qPrintable(text(w, QStringLiteral("延迟结果"))));
            QVERIFY(text(w, QStringLiteral("安全频率"))
                        .startsWith(QStringLiteral("安全步进频率 500000 Hz")));
        });
    }

    void nothingStartsWhileAMotionRuns() {
        Bench b;
        QVERIFY(b.started());
        b.counter.holdAtWait(1);  // the jog stands inside its first step
        b.window().findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
        QVERIFY(b.counter.waitUntilHeld());
        bool ran = false;
        // The job is refused while the jog stands in its step; ran is checked only after release
        // and idle, so a late start would still show.
        QVERIFY(!b.window().startPortTestJob([&](Machine&) { ran = true; }));
        b.counter.release();
        QVERIFY(b.idle());
        QVERIFY(!ran);
    }

    void refusesInTheWindowWhileAnotherMotionRuns() {
        bool started = false;
        // A host that always reports busy lets the window be tested without an Application; the
        // window must refuse before it ever calls startJob.
        PortTestHost host;
        host.busy = [] { return true; };
        // The assignment's value, true, is what startJob returns.
        host.startJob = [&](std::function<void(Machine&)>) { return started = true; };
        PortTestWindow w(host);
        press(&w, QStringLiteral("引脚2置1"));
        QVERIFY(!started);
        QCOMPARE(text(&w, QStringLiteral("状态")), QStringLiteral("运动进行中：测试不可用"));
    }

    void opensFromTheSettingsWindow() {
        Bench b;
        QVERIFY(b.started());
        bool opened = false;
        test::whenModal<PortTestWindow>([&](PortTestWindow* w) {
            opened = true;
            QCOMPARE(text(w, QStringLiteral("引脚2用途")), QStringLiteral("X步进"));
        });
        // Both handlers are set before the menu fires: the settings window opens first, its 端口测试按钮
        // opens the port test window over it.
        test::whenModal<SettingsDialog>([&](SettingsDialog* s) { test::click(s, "端口测试按钮"); });
        for (QAction* menu : b.window().menuBar()->actions()) {
            if (menu->text() != QStringLiteral("设置(&S)")) continue;
            menu->menu()->actions().first()->trigger();  // 选项(&O)
        }
        QVERIFY(opened);
    }
};

// QTEST_MAIN supplies main, which runs each private slot in turn; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPortTestWindow)
#include "test_port_test_window.moc"
