// The whole controller for widget tests: the application over a temporary folder with the
// sample CNC.ini, the simulated port and a virtual clock (steps take no wall time) that the
// test can stop inside a step, with lookups of the main window's controls and helpers that
// act as the operator. Motion runs on the motion thread: after an action that moves, wait
// for idle() before looking at the machine.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/application.h"
#include "tests/support/gated_counter.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/readout_panel.h"
#include "ui/windows/splash_window.h"

namespace vorlath::test {

struct ControllerSetup {
    bool withSettings = true;  // copy the sample CNC.ini (VORLATH_SAMPLE_INI) into the folder
    // > 0: the real start-up picture, closing on its own after this many ms. 0: a probe in
    // its place that records whether the settings were already loaded when it ran.
    int realSplashMs = 0;
    bool handleTerminationSignals = false;  // as the program entry sets it
    Language language = Language::Chinese;  // the interface language (not the environment's)
    bool keepPosition = false;              // keep the position in the folder's position.txt
};

struct Controller {
    QTemporaryDir folder;
    GatedCounter counter;
    bool splashShown = false;              // set by the probe
    int32_t portAddressDuringSplash = -1;  // set by the probe
    std::unique_ptr<Application> app;

    explicit Controller(ControllerSetup setup = {}) {
        if (setup.withSettings) QFile::copy(VORLATH_SAMPLE_INI, folder.filePath("CNC.ini"));
        ApplicationOptions options;
        options.programFolder = folder.path().toStdString();
        options.router.tryHardware = false;
        options.counter = &counter;
        options.handleTerminationSignals = setup.handleTerminationSignals;
        options.language = setup.language;
        if (setup.keepPosition) {
            options.keptPositionPath = folder.filePath("position.txt").toStdString();
        }
        if (setup.realSplashMs > 0) {
            options.showSplash = [ms = setup.realSplashMs](QWidget* parent) {
                runSplash(parent, ms);
            };
        } else {
            options.showSplash = [this](QWidget*) {
                splashShown = true;
                portAddressDuringSplash = app->machine().state.settings.portAddress;
            };
        }
        app = std::make_unique<Application>(options);
    }

    MainWindow& window() { return app->mainWindow(); }
    Machine& machine() { return app->machine(); }

    // Shows the window and waits (up to 10 s) for the created event's sequence to end and
    // the port to be claimed.
    bool start() {
        app->start();
        return QTest::qWaitFor([this] { return window().startUpFinished(); }, 10000) && idle();
    }

    // Waits (up to 10 s) until no motion runs and everything it reported is on screen.
    bool idle() {
        return QTest::qWaitFor([this] { return !window().motionBusy(); }, 10000);
    }

    // Runs `act` while a motion stands inside its step `step` (1-based, counted from
    // now); the motion then goes on and the call returns once it has ended.
    template <class Act>
    bool whileStepping(int step, Act&& act, const std::function<void()>& startMotion) {
        counter.holdAtWait(2 * step - 1);
        startMotion();
        if (!counter.waitUntilHeld()) return false;
        act();
        counter.release();
        return idle();
    }

    template <class T>
    T* find(const char* name) {
        return window().findChild<T*>(QString::fromUtf8(name));
    }

    // The menu item `item` of the menu `menu`, by their texts; null when there is none.
    QAction* menuItem(const char* menu, const char* item) {
        for (QAction* m : window().menuBar()->actions()) {
            if (m->text() != QString::fromUtf8(menu)) continue;
            for (QAction* i : m->menu()->actions()) {
                if (i->text() == QString::fromUtf8(item)) return i;
            }
        }
        return nullptr;
    }

    // Writes `text` as the file `name` of the folder (a failure fails the test); returns its
    // path.
    QString writeProgram(const char* name, const QByteArray& text) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        if (!file.open(QIODevice::WriteOnly)) {
            QTest::qFail("cannot write the program file", __FILE__, __LINE__);
        }
        file.write(text);
        return file.fileName();
    }

    // Makes the file dialog of the next opening choose `path`.
    void chooseFile(const QString& path) {
        window().setProgramFileChooser(
            [path] { return std::optional<std::string>(QFile::encodeName(path).toStdString()); });
    }

    // Types `line` into the entry box, then presses Enter there; handlers queued between
    // the two run inside the move's first event dispatch.
    void typeLine(const char* line) {
        auto* entry = find<QLineEdit>("编辑框2");
        entry->setFocus();
        QTest::keyClicks(entry, QString::fromUtf8(line));
    }
    void pressEnter() { QTest::keyClick(find<QLineEdit>("编辑框2"), Qt::Key_Return); }
    void enterLine(const char* line) {
        typeLine(line);
        pressEnter();
        idle();
    }
    void click(const char* button) {
        find<QAbstractButton>(button)->click();
        idle();
    }

    // The status bar's shown labels and buttons that got less width than their text needs at
    // the window's size (cut off), each as "text (width of the width needed)"; empty when
    // everything fits.
    QStringList clippedInStatusBar() {
        QStringList clipped;
        auto* bar = find<QWidget>("状态条1");
        for (QWidget* w : bar->findChildren<QWidget*>()) {
            auto* label = qobject_cast<QLabel*>(w);
            auto* button = qobject_cast<QAbstractButton*>(w);
            if ((label == nullptr && button == nullptr) || !w->isVisibleTo(bar)) continue;
            if (w->width() < w->sizeHint().width()) {
                clipped << QStringLiteral("%1 (%2 of %3 pixels)")
                               .arg(label ? label->text() : button->text())
                               .arg(w->width())
                               .arg(w->sizeHint().width());
            }
        }
        return clipped;
    }

    std::string readout(AxisId axis) { return std::string(window().readouts().text(axis)); }
    QString readoutLabel(const char* name) { return find<QLabel>(name)->text(); }
};

}  // namespace vorlath::test
