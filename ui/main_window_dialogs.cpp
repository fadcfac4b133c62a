// MainWindow: opening the start-up picture, the settings window and the about and support
// windows. Each is modal with the main window as its parent.
#include "ui/main_window.h"

namespace vorlath {

void MainWindow::showDefaultSplash() {
    // The start-up picture is not part of the build yet: start-up goes straight on.
}

void MainWindow::openSettings() {
    // The settings window is not part of the build yet.
    refreshPortStatus();
}

void MainWindow::openAbout() {
    // The about window is not part of the build yet.
}

void MainWindow::openSupport() {
    // The support window is not part of the build yet.
}

}  // namespace vorlath
