// The dialogs as the controller opens them: the real start-up picture before the settings
// load, the about title after a program was opened from the menu, the settings, about and
// support windows from their menu items, toolbar button and button, and what the settings
// window hands back over a refused CNC.ini.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <csignal>

#include "tests/ui/controller_fixture.h"
#include "tests/ui/modal_helpers.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/settings_dialog.h"
#include "ui/windows/about_window.h"
#include "ui/windows/splash_window.h"
#include "ui/windows/support_window.h"

using namespace vorlath;

namespace {

constexpr int kShortSplashMs = 300;

using test::Controller;
using test::whenModal;

// The real start-up picture, with a shortened period.
constexpr test::ControllerSetup kRealSplash{.withSettings = true, .realSplashMs = kShortSplashMs};

}  // namespace

class TestDialogsFromMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpLoadsTheSettingsOnlyAfterTheSplashIsGone() {
        Controller c(kRealSplash);
        int32_t portDuringSplash = -1;
        bool parentIsMainWindow = false;
        whenModal<SplashWindow>([&](SplashWindow* splash) {
            portDuringSplash = c.app->machine().state.settings.portAddress;
            parentIsMainWindow = splash->parentWidget() == &c.window();
            // Left open: its own timer closes it.
            QVERIFY(QTest::qWaitFor([splash] { return !splash->isVisible(); }, 5000));
        });
        QVERIFY(c.start());
        QCOMPARE(portDuringSplash, 0);
        QVERIFY(parentIsMainWindow);
        QCOMPARE(c.app->machine().state.settings.portAddress, 888);
    }

    void aboutShowsTheCaptionWithTheProgramOpenedFromTheMenu() {
        Controller c(kRealSplash);
        QVERIFY(c.start());
        const QString path = c.writeProgram("plate.GC", "G0 X1\r\nM2\r\n");
        c.chooseFile(path);
        c.menuItem("文件(&F)", "打开(&O)")->trigger();

        QString title;
        whenModal<AboutWindow>([&](AboutWindow* about) {
            title = about->findChild<QLabel*>(QStringLiteral("标题标签"))->toolTip();
            test::click(about, "确定按钮");
        });
        c.menuItem("帮助(&H)", "关于(&A)")->trigger();
        QCOMPARE(title, QStringLiteral("VorlathV1.0  - ") + path);  // the heading may elide it
    }

    // SIGTERM while a modal window is open closes it too, and then the main window: the
    // program can end normally.
    void terminationSignalClosesAModalWindowAndTheMainWindow() {
        Controller c({.handleTerminationSignals = true});
        QVERIFY(c.start());
        bool aboutClosed = false;
        whenModal<AboutWindow>([&](AboutWindow* about) {
            QPointer<AboutWindow> guard(about);
            ::raise(SIGTERM);
            aboutClosed =
                QTest::qWaitFor([&] { return guard.isNull() || !guard->isVisible(); }, 5000);
        });
        c.menuItem("帮助(&H)", "关于(&A)")->trigger();
        QVERIFY(aboutClosed);
        QTRY_VERIFY(!c.window().isVisible());
    }

    void settingsOpenFromMenuAndToolbarOverTheMainWindow() {
        Controller c(kRealSplash);
        QVERIFY(c.start());
        for (int route = 0; route < 2; ++route) {
            QWidget* parent = nullptr;
            QString port;
            whenModal<SettingsDialog>([&](SettingsDialog* dialog) {
                parent = dialog->parentWidget();
                port = dialog->fieldText(0);
                dialog->closeSettingsWindow();
            });
            if (route == 0) {
                c.menuItem("设置(&S)", "选项(&O)")->trigger();
            } else {
                c.window().onToolbarButton(ToolbarButtonId::Settings);
            }
            QCOMPARE(parent, &c.window());
            QCOMPARE(port, QStringLiteral("888"));
        }
    }

    // Settings the window loaded with a refused value are handed back and refused: the
    // status bar and the notice name the key, the machine keeps what it had. Mended, the
    // next Apply puts the file in force and the name goes.
    void aSettingsWindowOverARefusedFileChangesNothingAndNamesTheKey() {
        Controller c;
        QVERIFY(c.start());
        const PortSettings before = c.machine().state.settings;
        QFile ini(c.folder.filePath("CNC.ini"));
        QFile::setPermissions(ini.fileName(), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray sample = ini.readAll();
        ini.close();
        const auto writeIni = [&](const QByteArray& bytes) {
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(bytes);
            ini.close();
        };
        const auto applyFromTheWindow = [&] {
            whenModal<SettingsDialog>([](SettingsDialog* dialog) { dialog->applySettings(); });
            c.window().onToolbarButton(ToolbarButtonId::Settings);
            QVERIFY(c.idle());
        };
        auto* status = c.find<QLabel>("portStatus");

        writeIni(QByteArray(sample).replace("888", "632") + "OutputPin=2\r\n");
        applyFromTheWindow();
        QVERIFY2(status->text().contains(QStringLiteral("OutputPin=2")),
                 qPrintable(status->text()));
        QVERIFY(c.window().noticeText().contains(QStringLiteral("OutputPin=2")));
        QVERIFY(c.machine().state.settings == before);
        QVERIFY(c.app->controller().settingsInForce() == before);

        writeIni(QByteArray(sample).replace("888", "632"));
        applyFromTheWindow();
        QVERIFY(!status->text().contains(QStringLiteral("OutputPin")));
        QCOMPARE(c.machine().state.settings.portAddress, 632);
    }

    void supportOpensFromItsButtonWithoutParent() {
        Controller c(kRealSplash);
        QVERIFY(c.start());
        QWidget* parent = &c.window();
        whenModal<SupportWindow>([&](SupportWindow* support) {
            parent = support->parentWidget();
            support->closeSupportWindow();
        });
        c.find<QPushButton>("按钮9")->click();
        QCOMPARE(parent, nullptr);
    }
};

QTEST_MAIN(TestDialogsFromMainWindow)
#include "test_dialogs_from_main_window.moc"
