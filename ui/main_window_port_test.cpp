// MainWindow: the port test window, from the 设置 menu and the settings window's button.
#include "ui/main_window.h"
#include "ui/port_test_window.h"

namespace vorlath {

bool MainWindow::startPortTestJob(std::function<void(Machine&)> body) {
    return !explainRefusal(session_.startPortBench(std::move(body)));
}

// The pins are listed as the settings in force wire them (edits in an open settings window
// count once saved or applied).
void MainWindow::openPortTest(QWidget* over) {
    PortTestHost host;
    host.startJob = [this](std::function<void(Machine&)> body) {
        return startPortTestJob(std::move(body));
    };
    host.busy = [this] { return motionBusy(); };
    host.settings = session_.settingsInForce();
    host.portText = [this] { return portStatusText(); };
    host.lastRunTiming = session_.lastRunTiming();
    host.inputs = [this] { return session_.inputs(); };
    openPortTestWindow(over, std::move(host));
}

}  // namespace vorlath
