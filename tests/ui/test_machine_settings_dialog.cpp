// The machine settings window over a CNC.ini in a temporary folder, with a stand-in tab:
// what opening shows, what 保存 writes after the fifteen, and that a refused value keeps
// the window open and the file as it was.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/extra_keys.h"
#include "tests/support/file_bytes.h"
#include "ui/settings/backlash_settings_page.h"
#include "ui/settings/machine_settings_dialog.h"
#include "ui/settings/pause_settings_page.h"

using namespace vorlath;

namespace {

// One field standing in for a feature's value; kept in the milling speed, which the
// stand-in tab owns in these tests. A negative value is refused.
class FakePage final : public MachineSettingsPage {
public:
    explicit FakePage(QWidget* parent) : MachineSettingsPage(parent), edit(new QLineEdit(this)) {}
    QString title() const override { return QStringLiteral("Fake"); }
    void showSettings(const PortSettings& s) override {
        edit->setText(QString::number(s.maxMillingSpeed));
    }
    QString storeSettings(PortSettings& s) const override {
        const int value = edit->text().toInt();
        if (value < 0) return QStringLiteral("negative");
        s.maxMillingSpeed = value;
        return {};
    }
    QLineEdit* edit;
};

MachineSettingsPage* makeFake(QWidget* parent) { return new FakePage(parent); }
constexpr MachineSettingsPageFactory kFake[] = {makeFake};

const std::string kIni = "[\xB6\xCB\xBF\xDA\xC9\xE8\xD6\xC3]\r\nKey=1\r\n";

}  // namespace

class TestMachineSettingsDialog : public QObject {
    Q_OBJECT

private slots:
    void showsTheFileAndRefusesWhatATabRefuses() {
        QTemporaryDir folder;
        const std::string path = folder.filePath("CNC.ini").toStdString();
        test::writeBytes(path, kIni);
        SettingsFile file{folder.path().toStdString(), {}, {}, 0, {}};
        SettingsStore store(file);
        MachineSettingsDialog dialog(store, kFake, nullptr);
        dialog.showMachineSettings();
        QCOMPARE(dialog.tabs()->count(), 1);
        auto* page = static_cast<FakePage*>(dialog.page(0));
        QCOMPARE(page->edit->text(), QStringLiteral("0"));

        page->edit->setText(QStringLiteral("-1"));
        dialog.findChild<QPushButton*>(QStringLiteral("机床设置保存"))->click();
        QVERIFY(!dialog.saved());
        QCOMPARE(dialog.noteText(), QStringLiteral("negative"));
        QCOMPARE(test::readBytes(path), kIni);
    }

    // With no feature's keys in the table nothing needs writing: the save succeeds and the
    // file keeps its bytes.
    void aSaveWithNothingToWriteKeepsTheFile() {
        QTemporaryDir folder;
        const std::string path = folder.filePath("CNC.ini").toStdString();
        test::writeBytes(path, kIni);
        SettingsFile file{folder.path().toStdString(), {}, {}, 0, {}};
        SettingsStore store(file);
        MachineSettingsDialog dialog(store, kFake, nullptr);
        dialog.showMachineSettings();
        dialog.saveMachineSettings();
        QVERIFY(dialog.saved());
        QCOMPARE(test::readBytes(path), kIni);
    }

    // The 暂停 tab: what it shows is what it stores; a safe height that is no number is
    // refused, an empty one means unset.
    void pauseTabShowsStoresAndRefuses() {
        PauseSettingsPage page(nullptr);
        QCOMPARE(page.title(), QStringLiteral("暂停"));
        PortSettings set;
        set.pauses = {true, false, true, 2.5f};
        page.showSettings(set);
        PortSettings stored;
        QCOMPARE(page.storeSettings(stored), QString());
        QCOMPARE(stored.pauses, set.pauses);

        auto* clearance = page.findChild<QLineEdit*>(QStringLiteral("clearance"));
        clearance->setText(QStringLiteral("high"));
        QVERIFY(!page.storeSettings(stored).isEmpty());
        clearance->clear();
        QCOMPARE(page.storeSettings(stored), QString());
        QVERIFY(!stored.pauses.hasClearance);
    }

    // The 反向间隙 tab: decimals shown and stored per axis, empty is 0, and a value no screw
    // has (negative, beyond 10 mm, no number) is refused with its axis named.
    void backlashTabShowsStoresAndRefuses() {
        BacklashSettingsPage page(nullptr);
        QCOMPARE(page.title(), QStringLiteral("反向间隙"));
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("backlashHint"))->text().contains("README"));
        PortSettings set;
        set.backlash = BacklashSettings{{0.05f, 0.0f, 0.125f}};
        page.showSettings(set);
        QCOMPARE(page.field(0)->text(), QStringLiteral("0.0500"));
        QCOMPARE(page.field(1)->text(), QString());
        PortSettings stored;
        stored.backlash.mm[1] = 3.0f;
        QCOMPARE(page.storeSettings(stored), QString());
        QCOMPARE(stored.backlash, set.backlash);

        for (const char* bad : {"-0.01", "10.5", "0.05mm", "play"}) {
            page.field(1)->setText(QString::fromLatin1(bad));
            PortSettings kept = stored;
            const QString why = page.storeSettings(kept);
            QVERIFY2(why.contains(QStringLiteral("Y")), bad);
            QCOMPARE(kept.backlash, stored.backlash);
        }
    }
};

QTEST_MAIN(TestMachineSettingsDialog)
#include "test_machine_settings_dialog.moc"
