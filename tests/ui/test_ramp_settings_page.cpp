// The "加减速" tab: its hints, the values it refuses and marks, and what a save writes.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/settings_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sample_settings.h"
#include "ui/main_window/operator_notices.h"
#include "ui/settings/machine_settings_dialog.h"
#include "ui/settings/ramp_settings_page.h"

using namespace vorlath;

class TestRampSettingsPage : public QObject {
    Q_OBJECT

private slots:
    void hintsGiveTimeAndDistanceToTheTopSpeed() {
        QCOMPARE(RampSettingsPage::rampHint(0, 3000, 500),
                 QStringLiteral("0 → 3000 mm/分钟：约 0.10 s，2.5 mm"));
        QCOMPARE(RampSettingsPage::rampHint(600, 3000, 50),
                 QStringLiteral("600 → 3000 mm/分钟：约 0.80 s，24 mm"));
        QVERIFY(RampSettingsPage::rampHint(0, 3000, 0).isEmpty());  // no ramp, no hint

        // The sample machine's G0 (600 mm/min typed) runs at 3000 mm/min on 400 pulses/mm.
        RampSettingsPage page(nullptr);
        PortSettings settings = test::sampleSettings();
        settings.ramps.axis[1] = {500, 0};
        page.showSettings(settings);
        QCOMPARE(page.hint(1)->text(), QStringLiteral("0 → 3000 mm/分钟：约 0.10 s，2.5 mm"));
        QVERIFY(page.hint(0)->text().isEmpty());
    }

    void outOfRangeValuesAreMarkedAndRefused() {
        RampSettingsPage page(nullptr);
        page.showSettings(test::sampleSettings());
        PortSettings stored;
        for (const char* bad : {"-5", "abc", "1000001", "2.5"}) {
            page.accelField(2)->setText(QString::fromLatin1(bad));
            QVERIFY2(!page.accelField(2)->styleSheet().isEmpty(), bad);
            QCOMPARE(page.storeSettings(stored), QStringLiteral("Z 加速度须为 0–100000 的整数"));
        }
        page.accelField(2)->setText(QStringLiteral("40"));
        page.startField(0)->setText(QStringLiteral(""));
        QVERIFY(page.accelField(2)->styleSheet().isEmpty());
        QCOMPARE(page.storeSettings(stored), QString());
        QCOMPARE(stored.ramps.axis[2], (AxisRamp{40, 0}));
    }

    // Through the window: the keys land after the fifteen, only those set.
    void aSaveWritesTheSetKeys() {
        QTemporaryDir folder;
        const std::string path = folder.filePath("CNC.ini").toStdString();
        const std::string ini = "[\xB6\xCB\xBF\xDA\xC9\xE8\xD6\xC3]\r\nKey=1\r\n";
        test::writeBytes(path, ini);
        SettingsFile file{folder.path().toStdString(), {}, {}, 0, {}};
        SettingsStore store(file);
        MachineSettingsDialog dialog(store, machineSettingsPages(), nullptr);
        dialog.showMachineSettings();
        auto* page = static_cast<RampSettingsPage*>(dialog.page(0));
        QCOMPARE(page->title(), QStringLiteral("加减速"));
        page->accelField(0)->setText(QStringLiteral("250"));
        page->startField(0)->setText(QStringLiteral("90"));
        dialog.saveMachineSettings();
        QVERIFY(dialog.saved());
        // X加速度=250, X起始速度=90 in GBK.
        QCOMPARE(test::readBytes(path),
                 ini + "X\xBC\xD3\xCB\xD9\xB6\xC8=250\r\nX\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8=90\r\n");
    }

    // The status line after a ramped run speaks only when a stall made a move ramp again.
    void theRunsTimingLineNamesItsReRamps() {
        TimingHealth health;
        health.pausesOverMs = 2;  // late, but the motor coasted through
        QVERIFY(timingNotice(health).isEmpty());
        health.replans = 3;
        health.shortestStallUs = 1400;
        QCOMPARE(timingNotice(health), QStringLiteral("本次运行：3 次停顿超过 1 ms，已重新加速"));
        health.shortestStallUs = 420;
        QCOMPARE(timingNotice(health), QStringLiteral("本次运行：3 次停顿超过 0.4 ms，已重新加速"));
    }
};

QTEST_MAIN(TestRampSettingsPage)
#include "test_ramp_settings_page.moc"
