// MainWindow: opening the start-up picture, the settings window and the about and support
// windows. Each is modal and returns when it has been closed.
#include <QFileInfo>

#include "ui/about_window.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"
#include "ui/splash_window.h"
#include "ui/support_window.h"

namespace vorlath {

void MainWindow::showDefaultSplash() { runSplash(this); }

// Menu "设置(&S)" -> "选项(&O)" and toolbar button 6. The window edits a copy of the settings
// in force; what its opening or Apply loaded goes to the machine when it closes (during a
// motion, once it has ended). A motion runs on while the window is open.
void MainWindow::openSettings() {
    PortSettings settings = session_.settingsInForce();
    const SettingsClose closedBy = openSettingsWindow(
        this, services_.settingsFile, settings, [this](QWidget* over) { openPortTest(over); });
    // Settings whose last load was refused never reach the machine.
    const bool wasRefused = !settingsRefusal_.isEmpty();
    noteSettingsRefusal();
    if (!settingsRefusal_.isEmpty()) {
        showNotice(settingsRefusal_);
        refreshPortStatus();
        return;
    }
    const bool deferred =
        settings != session_.settingsInForce() && session_.applySettings(settings);
    if (wasRefused) refreshPortStatus();
    if (deferred) {
        showNotice(tr("运动进行中：新的设置在运动结束后生效"));
    } else if (closedBy == SettingsClose::Saved) {
        // Save writes the file and loads nothing: say when what was written takes effect.
        showNotice(tr("设置已保存到 CNC.ini：按“应用”或下次打开设置窗口后生效"));
    }
    // A Save may have created the settings file the start-up did not find.
    if (settingsFileMissing_ && QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(
                                    services_.settingsFile.settingsPath)))) {
        settingsFileMissing_ = false;
        refreshPortStatus();
    }
}

void MainWindow::openAbout() { openAboutWindow(this); }

void MainWindow::openSupport() { openSupportWindow(this); }

}  // namespace vorlath
