// The switches as the operator sees them, on the simulated machine: the port test window's
// live inputs and output, a limit stop in the main window (the red status bar, the
// unknown-position mark, the refused Start), homing from the menu, and the inputs and
// output tab's round trip and refusals.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/application.h"
#include "tests/support/gated_counter.h"
#include "tests/ui/modal_helpers.h"
#include "ui/main_window/main_window.h"
#include "ui/port_test/port_test_window.h"
#include "ui/settings/io_settings_page.h"

using namespace vorlath;

namespace {

// Home-and-limit switches on pins 10-12, the E-stop on 13, the probe on 15, output on 9.
constexpr const char* kKeys =
    "Input10=home-limit-x\r\nInput11=home-limit-y\r\nInput12=home-limit-z\r\n"
    "Input13=estop\r\nInput15=probe\r\nOutputPin=9\r\nPlateThickness=1.5\r\n";

SimulatedMachineLayout table() {
    SimulatedMachineLayout layout;
    layout.startMm[0] = 10;
    layout.minMm[0] = 0;
    layout.maxMm[0] = 20;
    layout.startMm[1] = 5;
    layout.minMm[1] = 0;
    layout.startMm[2] = 5;
    layout.maxMm[2] = 10;
    layout.plateZMm = -3;
    return layout;
}

// Each test builds a fresh Bench, so no state carries between tests: the sample CNC.ini is copied
// into a temporary folder, the switch keys are appended, and an Application is started on the
// simulated machine with hardware probing off.
struct Bench {
    QTemporaryDir folder;
    test::GatedCounter counter;
    // Declared after counter and folder, so it is destroyed first: the application holds a pointer
    // to counter and its program folder is the temporary directory.
    std::unique_ptr<Application> app;

    Bench() {
        const QString ini = folder.filePath("CNC.ini");
        // The copy can carry the sample's read-only permission, which is why owner write is added
        // before the append below; without it the open for append would fail and the switch keys
        // would be missing.
        QFile::copy(VORLATH_SAMPLE_INI, ini);
        QFile file(ini);
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        // Append mode keeps every key of the sample file and adds kKeys after them, with the same
        // CRLF line ends.
        file.open(QIODevice::Append);
        file.write(kKeys);
        file.close();
        ApplicationOptions options;
        options.programFolder = folder.path().toStdString();
        // With hardware off the application uses only the simulated machine built from table().
        options.router.tryHardware = false;
        options.counter = &counter;
        // An empty splash callback keeps startup from showing any splash widget.
        options.showSplash = [](QWidget*) {};
        options.simulatedMachine = table();
        app = std::make_unique<Application>(options);
        app->start();
    }
    MainWindow& window() { return app->mainWindow(); }
    // qWaitFor returns false after 10 s, so a motion that never ends fails the QVERIFY around the
    // call instead of hanging the test.
    bool idle() {
        return QTest::qWaitFor([this] { return !window().motionBusy(); }, 10000);
    }
    bool started() {
        // Startup may itself begin motion, so after startUpFinished the bench also waits for the
        // machine to go idle.
        return QTest::qWaitFor([this] { return window().startUpFinished(); }, 10000) && idle();
    }
    // Matches the menu title and item text exactly, the & mnemonic and the ellipsis included, and
    // returns nullptr when nothing matches.
    QAction* item(const QString& menuTitle, const QString& itemText) {
        for (QAction* menu : window().menuBar()->actions()) {
            if (menu->text() != menuTitle) continue;
            for (QAction* i : menu->menu()->actions()) {
                if (i->text() == itemText) return i;
            }
        }
        return nullptr;
    }
    QLabel* label(QWidget* in, const char* name) {
        return in->findChild<QLabel*>(QString::fromUtf8(name));
    }
    // selectAll makes the typed line replace whatever the command entry held before, and Return
    // submits it as one command.
    void enter(const char* line) {
        auto* entry = window().findChild<QLineEdit*>(QStringLiteral("编辑框2"));
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QString::fromUtf8(line));
        QTest::keyClick(entry, Qt::Key_Return);
    }
};

}  // namespace

class TestSwitchesWindow : public QObject {
    Q_OBJECT

private slots:
    void portTestWindowShowsEveryInputAndTheOutput() {
        Bench b;
        QVERIFY(b.started());
        // M3 switches the output on first, so the 关 read below comes from the E-stop and not from
        // an output that was never on.
        b.enter("M3");
        QVERIFY(b.idle());
        b.app->simulatedMachine()->pressEStop(true);
        // The session must have seen the E-stop before the window opens, or its first rows could
        // show the switch released.
        QVERIFY(QTest::qWaitFor([&] { return b.app->session().inputs().eStop; }, 5000));
        bool ran = false;
        // The handler is armed before the menu item is triggered, because trigger() blocks inside
        // the modal window until the handler closes it; ran proves the handler actually ran.
        test::whenModal<PortTestWindow>([&](PortTestWindow* w) {
            ran = true;
            // The live rows refresh on a timer: wait for the one that shows the E-stop.
            QTRY_COMPARE_WITH_TIMEOUT(b.label(w, "引脚13状态")->text(), QStringLiteral("有效"),
                                      10000);
            QCOMPARE(b.label(w, "引脚13用途")->text(), QStringLiteral("急停"));
            QCOMPARE(b.label(w, "引脚13电平")->text(), QStringLiteral("高"));
            // Pin 10 is configured but idle: its role is shown, its level reads low and its status
            // stays empty.
            QCOMPARE(b.label(w, "引脚10用途")->text(), QStringLiteral("X原点+限位"));
            QCOMPARE(b.label(w, "引脚10电平")->text(), QStringLiteral("低"));
            QCOMPARE(b.label(w, "引脚10状态")->text(), QString());
            QCOMPARE(b.label(w, "输出状态")->text(), QStringLiteral("关"));  // the E-stop
            QCOMPARE(b.label(w, "引脚9用途")->text(), QStringLiteral("输出"));
            // Closing the window lets trigger() return.
            w->reject();
        });
        b.item(QStringLiteral("设置(&S)"), QStringLiteral("端口测试…"))->trigger();
        QVERIFY(ran);
        auto* status = b.window().findChild<QLabel*>(QStringLiteral("inputStatus"));
        // Shown at the window's next poll (the position, unknown until homed, shows already).
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(QStringLiteral("急停")), 10000);
        // The status bar is hidden when no input is active, so its visibility is checked as well
        // as its text.
        QVERIFY(status->isVisible());
    }

    // On the simulated machine the port test window has its E-stop switch: pressed, the
    // input shows active and every motion is refused; released, motion runs again.
    void portTestWindowPressesTheSimulatedEStop() {
        // Opens the port test window twice to press and then release the simulated E-stop button.
        Bench b;
        QVERIFY(b.started());
        bool found = false;
        test::whenModal<PortTestWindow>([&](PortTestWindow* w) {
            auto* eStop = w->findChild<QPushButton*>(QStringLiteral("模拟急停"));
            found = eStop != nullptr && eStop->isVisible() && eStop->isEnabled();
            if (!found) return;
            eStop->click();
            QTRY_COMPARE_WITH_TIMEOUT(b.label(w, "引脚13状态")->text(), QStringLiteral("有效"),
                                      10000);
            w->reject();
        });
        b.item(QStringLiteral("设置(&S)"), QStringLiteral("端口测试…"))->trigger();
        QVERIFY(found);
        // Pressing the button in the window reaches the session's inputs, not just the label.
        QVERIFY(b.app->session().inputs().eStop);
        // Homing is attempted while the E-stop is held, and the notice shows it was refused.
        b.item(QStringLiteral("机床(&M)"), QStringLiteral("回零"))->trigger();
        QCOMPARE(b.window().noticeText(), QStringLiteral("急停输入有效：禁止一切运动"));

        test::whenModal<PortTestWindow>([&](PortTestWindow* w) {
            auto* eStop = w->findChild<QPushButton*>(QStringLiteral("模拟急停"));
            QVERIFY(eStop->isChecked());  // the switch stayed pressed
            eStop->click();
            // Released, the pin 13 status goes back to empty text, as for an idle pin.
            QTRY_COMPARE_WITH_TIMEOUT(b.label(w, "引脚13状态")->text(), QString(), 10000);
            w->reject();
        });
        b.item(QStringLiteral("设置(&S)"), QStringLiteral("端口测试…"))->trigger();
        QVERIFY(!b.app->session().inputs().eStop);
    }

    // Homing puts X at 0 mm; with maxMm 20 in table(), G0 X25 runs into the X switch and stops
    // there.
    void aLimitStopIsShownAndRefusesPrograms() {
        Bench b;
        QVERIFY(b.started());
        b.item(QStringLiteral("机床(&M)"), QStringLiteral("回零"))->trigger();  // X0 at 0 mm
        QVERIFY(b.idle());
        b.enter("G0 X25");  // 5 mm beyond the switch at 20 mm
        QVERIFY(b.idle());
        const SimulatedMachine& sim = *b.app->simulatedMachine();
        // The stop is expected at the switch within 1/400 mm plus a rounding margin; on failure
        // the actual position is printed.
        QVERIFY2(std::abs(sim.positionMm(AxisId::X) - 20.0) <= 1.0 / 400 + 1e-9,
                 qPrintable(QString::number(sim.positionMm(AxisId::X))));
        auto* status = b.window().findChild<QLabel*>(QStringLiteral("inputStatus"));
        QVERIFY(QTest::qWaitFor([&] { return status->isVisible(); }, 10000));
        QVERIFY2(status->text().contains(QStringLiteral("限位 X 已触发")),
                 qPrintable(status->text()));
        QVERIFY(status->text().contains(QStringLiteral("位置未知")));
        QVERIFY(b.window().findChild<QLabel*>(QStringLiteral("positionUnknown"))->isVisible());
        QVERIFY(b.window().noticeText().contains(QStringLiteral("限位")));

        // The Start button is refused while the limit switch is active, so no program begins and
        // motion stays idle.
        QTest::mouseClick(b.window().findChild<QAbstractButton*>(QStringLiteral("按钮7")),
                          Qt::LeftButton);  // Start
        QCOMPARE(b.window().noticeText(), QStringLiteral("限位开关已触发：程序不能开始，请先移开"));
        QVERIFY(!b.window().motionBusy());

        // Homing is still allowed with the switch active and, once done, clears the status bar,
        // the unknown-position mark and the limit notice.
        b.item(QStringLiteral("机床(&M)"), QStringLiteral("回零"))->trigger();  // home off it
        QVERIFY(b.idle());
        QVERIFY(QTest::qWaitFor([&] { return !status->isVisible(); }, 10000));
        QVERIFY(!b.window().findChild<QLabel*>(QStringLiteral("positionUnknown"))->isVisible());
        QCOMPARE(b.window().noticeText(), QStringLiteral("回零完成"));
    }

    // With home switches the position is not known until homed: the mark shows from the
    // start, programs and moves to coordinates are refused (lines without coordinates are
    // not), and 确认位置 asks once before it takes the operator's word.
    void notHomedUntilHomed() {
        // X starts at 10 mm per table(), which is what the position checks below rely on.
        Bench b;
        QVERIFY(b.started());
        const SimulatedMachine& sim = *b.app->simulatedMachine();
        auto* mark = b.window().findChild<QLabel*>(QStringLiteral("positionUnknown"));
        QTRY_VERIFY_WITH_TIMEOUT(mark->isVisible(), 5000);
        const QString refused = QStringLiteral("位置未知：请先回零（或在机床菜单中确认位置）");

        // A move to coordinates is refused and the simulated X stays at its starting 10 mm.
        b.enter("G0 X2");
        QVERIFY(b.idle());
        QCOMPARE(b.window().noticeText(), refused);
        QCOMPARE(sim.positionMm(AxisId::X), 10.0);
        QTest::mouseClick(b.window().findChild<QAbstractButton*>(QStringLiteral("按钮7")),
                          Qt::LeftButton);  // Start
        QCOMPARE(b.window().noticeText(), refused);
        QVERIFY(!b.window().motionBusy());
        // M3 carries no coordinates, so it runs even though the position is unknown.
        b.enter("M3");  // no coordinates: not refused
        QVERIFY(b.idle());
        QVERIFY(b.app->session().inputs().outputOn);

        int asked = 0;
        QString question;
        // Each call arms a one-shot handler for the confirmation box, answers it with the given
        // button, and triggers 确认位置; asked counts the boxes that appeared.
        const auto answer = [&](QMessageBox::StandardButton with) {
            test::whenModal<QMessageBox>([&, with](QMessageBox* box) {
                ++asked;
                question = box->text();
                box->button(with)->click();
            });
            b.item(QStringLiteral("机床(&M)"), QStringLiteral("确认位置"))->trigger();
        };
        // Answering No leaves the position unknown, so the mark stays.
        answer(QMessageBox::No);
        QCOMPARE(asked, 1);
        QCOMPARE(question, QStringLiteral("机床位置已知？"));
        QVERIFY(b.app->session().inputs().positionUnknown);
        answer(QMessageBox::Yes);
        QCOMPARE(asked, 2);
        QTRY_VERIFY_WITH_TIMEOUT(!mark->isVisible(), 5000);
        // Confirming takes the current place, X at 10 mm, as the counter's 0, so G0 X2 ends at 10
        // + 2 = 12 mm.
        b.enter("G0 X2");  // from the confirmed position: the counter's 0 stands at 10 mm
        QVERIFY(b.idle());
        QVERIFY2(std::abs(sim.positionMm(AxisId::X) - 12.0) < 1e-9,
                 qPrintable(QString::number(sim.positionMm(AxisId::X))));
    }

    // Runs on an IoSettingsPage alone, with no application: settings shown on the page and stored
    // back must come out unchanged, and a clash must be refused with a message.
    void theTabKeepsWhatItShowsAndRefusesAClash() {
        IoSettingsPage page;
        PortSettings s;
        // X uses pins 2 and 3; pin 3 is the clash used for the output pin below.
        s.axis[0] = {2, 3, 0, 400};
        s.io.inputs[0] = {InputRole::Probe, true};
        s.io.inputs[4] = {InputRole::HomeLimitZ, false};
        s.io.outputPin = 9;
        s.io.homing.homeOffsetMm[1] = -2.5f;
        // Three characters are copied so that the terminating null of "XZ" ends the order string.
        std::copy_n("XZ", 3, s.io.homing.order);
        s.io.probe.plateThicknessMm = 19.05f;
        page.showSettings(s);
        PortSettings stored;
        stored.axis[0] = s.axis[0];
        // An empty message means the page accepted the settings; stored starts fresh apart from
        // axis[0] so every io field has to come from the page.
        QCOMPARE(page.storeSettings(stored), QString());
        QVERIFY(stored.io == s.io);

        // The combo index is the InputRole value cast to int, and Probe is a role s already gives
        // inputs[0], so two inputs now share a role.
        page.findChild<QComboBox*>(QStringLiteral("输入11用途"))
            ->setCurrentIndex(static_cast<int>(InputRole::Probe));
        QVERIFY(page.storeSettings(stored).contains(QStringLiteral("用途相同")));
        // Showing s again resets the page, so only the output pin differs in the next store.
        page.showSettings(s);
        auto* output = page.findChild<QComboBox*>(QStringLiteral("输出引脚"));
        output->setCurrentIndex(output->findData(3));  // X's direction pin
        QCOMPARE(page.storeSettings(stored), QStringLiteral("输出引脚 3 已被X轴使用"));
        QVERIFY(stored.io == s.io);  // nothing taken from a refused page
    }
};

// QTEST_MAIN creates the Qt application and runs each private slot as a test; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSwitchesWindow)
#include "test_switches_window.moc"
