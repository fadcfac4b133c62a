// MainWindow: opening the start-up picture, the settings window and the about and support
// windows. Each is modal and returns when it has been closed.
#include "ui/about_window.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"
#include "ui/splash_window.h"
#include "ui/support_window.h"

namespace vorlath {

void MainWindow::showDefaultSplash() { runSplash(this); }

// Menu "设置(&S)" -> "选项(&O)" and toolbar button 6. Opened from a handler nested in a move,
// the move waits here; a reloaded port address shows in the status bar afterwards.
void MainWindow::openSettings() {
    openSettingsWindow(this, services_.settingsFile, machine_.state.settings);
    refreshPortStatus();
}

void MainWindow::openAbout() { openAboutWindow(this); }

void MainWindow::openSupport() { openSupportWindow(this); }

}  // namespace vorlath
