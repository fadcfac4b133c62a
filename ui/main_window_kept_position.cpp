// MainWindow: the position kept across restarts, offered at start-up and written at the end.
#include <QStatusBar>

#include "core/io_settings.h"
#include "core/move.h"
#include "ui/kept_position_offer.h"
#include "ui/main_window.h"
#include "ui/readout_panel.h"

namespace vorlath {

// Where homing switches are configured, homing finds the machine's position and this
// question is not asked (the kept file is still written, for a machine set up without them).
void MainWindow::offerKeptPosition() {
    if (services_.keptPositionPath.empty()) return;
    const IoSettings& io = session_.settingsInForce().io;
    for (int a = 0; a < kAxisCount; ++a) {
        if (homeInputOf(io, a) >= 0) return;
    }
    const std::optional<KeptPosition> kept = loadKeptPosition(services_.keptPositionPath);
    // A machine left at 0 with its work zero there is where every start begins: nothing
    // to ask.
    if (!kept || *kept == KeptPosition{}) return;
    positionOffer_ = new KeptPositionOffer(
        *kept, [this, position = *kept] { restorePosition(position); }, statusBar_);
    statusBar_->addWidget(positionOffer_, 3);
}

void MainWindow::restorePosition(const KeptPosition& kept) {
    if (session_.busy()) return;  // an answer given while a motion starts comes too late
    MachineState& s = session_.machine().state;  // idle: the window's
    restoreKeptPosition(s, kept);
    for (int a = 0; a < kAxisCount; ++a) display_.axisAtMm(AxisId(a), kept.readoutsMm[a]);
    const double zMm = double(s.position[index(AxisId::Z)]) * s.stepSizeMm[index(AxisId::Z)];
    display_.zAtMm(zMm);
    readouts_->flush();
}

void MainWindow::keepPositionForNextStart() {
    if (services_.keptPositionPath.empty() || session_.busy()) return;
    if (positionOffer_ != nullptr && positionOffer_->pending()) return;
    // The program's point must be where the tool stands, or the next start would take a
    // shifted work zero: a paused run ends at its paused point, and a move ended early by
    // the close (which, unlike the immediate stop, does not place the program) is placed.
    if (session_.paused()) session_.stopProgram();
    MachineState& s = session_.machine().state;  // idle: the window's
    placeProgramAtTool(s);
    saveKeptPosition(services_.keptPositionPath, keepPosition(s, readouts_->model().values()));
}

}  // namespace vorlath
