// The dialogs as the controller opens them: the real start-up picture before the settings
// load, the about title after a program was opened from the menu, and the settings, about
// and support windows from their menu items, toolbar button and button.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/application.h"
#include "platform/virtual_counter.h"
#include "ui/about_window.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"
#include "ui/splash_window.h"
#include "ui/support_window.h"

using namespace vorlath;

namespace {

constexpr int kShortSplashMs = 300;

// Runs `action` on the first window of type T that is the active modal window; closes it
// afterwards if `action` left it open, so a failed check cannot hang exec().
template <typename T>
void whenModal(std::function<void(T*)> action) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        poll->stop();
        poll->deleteLater();
        QPointer<T> guard = window;
        action(window);
        if (guard && guard->isVisible()) guard->done(QDialog::Rejected);
    });
    poll->start();
}

// The controller over the sample CNC.ini in a temporary folder, simulated port, virtual
// clock, and the real start-up picture with a shortened period.
struct Controller {
    QTemporaryDir folder;
    VirtualCounter counter;
    std::unique_ptr<Application> app;

    Controller() {
        QFile::copy(VORLATH_SAMPLE_INI, folder.filePath("CNC.ini"));
        ApplicationOptions options;
        options.programFolder = folder.path().toStdString();
        options.router.tryHardware = false;
        options.counter = &counter;
        options.showSplash = [](QWidget* parent) { runSplash(parent, kShortSplashMs); };
        app = std::make_unique<Application>(options);
    }
    MainWindow& window() { return app->mainWindow(); }
    bool start() {
        app->start();
        return QTest::qWaitFor([this] { return window().startUpFinished(); }, 10000);
    }
    // The menu item `item` of the menu `menu`, by their texts.
    QAction* menuItem(const char* menu, const char* item) {
        for (QAction* m : window().menuBar()->actions()) {
            if (m->text() != QString::fromUtf8(menu)) continue;
            for (QAction* i : m->menu()->actions()) {
                if (i->text() == QString::fromUtf8(item)) return i;
            }
        }
        return nullptr;
    }
};

}  // namespace

class TestDialogsFromMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpLoadsTheSettingsOnlyAfterTheSplashIsGone() {
        Controller c;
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
        Controller c;
        QVERIFY(c.start());
        QFile program(c.folder.filePath("plate.GC"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("G0 X1\r\nM2\r\n");
        program.close();
        const QString path = program.fileName();
        c.window().setProgramFileChooser(
            [path] { return std::optional<std::string>(QFile::encodeName(path).toStdString()); });
        c.menuItem("文件(&F)", "打开(&O)")->trigger();

        QString title;
        whenModal<AboutWindow>([&](AboutWindow* about) {
            title = about->findChild<QLabel*>(QStringLiteral("标题标签"))->text();
            about->findChild<QPushButton*>(QStringLiteral("确定按钮"))->click();
        });
        c.menuItem("帮助(&H)", "关于(&A)")->trigger();
        QCOMPARE(title, QStringLiteral("VorlathV1.0  - ") + path);
    }

    void settingsOpenFromMenuAndToolbarOverTheMainWindow() {
        Controller c;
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
                c.window().onToolbarButton(6);
            }
            QCOMPARE(parent, &c.window());
            QCOMPARE(port, QStringLiteral("888"));
        }
    }

    void supportOpensFromItsButtonWithoutParent() {
        Controller c;
        QVERIFY(c.start());
        QWidget* parent = &c.window();
        whenModal<SupportWindow>([&](SupportWindow* support) {
            parent = support->parentWidget();
            support->closeSupportWindow();
        });
        c.window().findChild<QPushButton*>(QStringLiteral("按钮9"))->click();
        QCOMPARE(parent, nullptr);
    }
};

QTEST_MAIN(TestDialogsFromMainWindow)
#include "test_dialogs_from_main_window.moc"
