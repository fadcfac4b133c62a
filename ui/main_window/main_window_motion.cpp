// MainWindow: what comes back from the motion thread (job ends, replay, the status bar),
// 暂停 / 继续 with the way back drawn before it is taken, and the position kept across
// restarts, offered in the status bar at start-up.
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "ui/main_window/approach_overlay.h"
#include "ui/main_window/kept_position_offer.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_form.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/main_window/motion_notices.h"
#include "ui/main_window/program_check_panel.h"
#include "ui/main_window/readout_panel.h"
#include "ui/main_window/run_status.h"
#include "ui/main_window/status_bar_presenter.h"

namespace vorlath {

// The button says what it will do; while paused (and idle) the overlay shows the way back
// from where the tool stands now, which changes with every jog.
void MainWindow::refreshPauseState() {
    const MotionSession& session = controller_.session();
    const bool paused = session.paused();
    form_->pauseButton->setText(paused ? tr("继续") : tr("暂停"));
    form_->pauseButton->setEnabled(paused || session.programRunning());
    if (!paused) {
        if (!session.busy()) form_->approach->hidePicture();  // a resume keeps it until it ends
        return;
    }
    form_->approach->showPicture(pausedWayBack(session.machine()));  // idle: the window's
}

void MainWindow::offerKeptPosition() {
    const std::optional<KeptPosition> kept = controller_.offerKeptPosition();
    if (!kept) return;
    positionOffer_ = new KeptPositionOffer(
        *kept,
        [this, position = *kept](bool restore) {
            if (restore) {
                restorePosition(position);
            } else {
                controller_.declineKeptPosition();
            }
        },
        form_->statusBar);
    status_->showQuestion(positionOffer_);
}

void MainWindow::restorePosition(const KeptPosition& kept) {
    if (!controller_.restoreKeptPosition(kept)) return;
    for (int a = 0; a < kAxisCount; ++a) display_.axisAtMm(AxisId(a), kept.readoutsMm[a]);
    display_.zAtMm(controller_.toolZMm());
    form_->readouts->flush();
}

void MainWindow::keepPositionForNextStart() {
    controller_.keepPositionForNextStart(form_->readouts->model().values());
}

// ---- Motion ends and replay ------------------------------------------------------------

void MainWindow::postMotionEnd(MainWindow* window, const JobEnd& end) {
    QMetaObject::invokeMethod(
        window, [window, end] { window->onMotionEnded(end); }, Qt::QueuedConnection);
}

void MainWindow::onMotionEnded(const JobEnd& end) {
    const std::optional<JobOutcome> outcome = controller_.finishJob(end);
    if (!outcome) return;
    display_.replay(controller_.session().published(), SIZE_MAX);  // everything, before idle
    replayMotion();
    form_->readouts->flush();
    refreshPortStatus();
    const QString result = jobResultNotice(*outcome, controller_.session().machine().state);
    if (!result.isEmpty()) showNotice(result);
    for (const QString& notice : inputStopNotices(*outcome)) showNotice(notice);
    refreshInputStatus();
    refreshPauseState();
    if (outcome->run) {
        checkPanel_->showRunEnd(runOutcome(*outcome->run, outcome->emergencyStopped,
                                           controller_.session().machine().state.lineNumber),
                                controller_.lineNumberText());
        if (const auto wait = runWaitNotice(controller_)) checkPanel_->showRunWait(*wait);
    }
    if (outcome->emergencyStopped) showNotice(tr("急停：运动已在当前一步停下"));
    if (outcome->closeNow) QTimer::singleShot(0, this, &QWidget::close);
}

// The runner's entry line and line number become the controller's, and the boxes show
// them. The entry text may be a whole program line of any length: it is shared, not copied.
void MainWindow::replayMotion() {
    PublishedDisplay& published = controller_.session().published();
    display_.replay(published);
    if (services_.portRouter != nullptr) refreshPortStatus();  // a new port claimed mid-run
    std::shared_ptr<const std::string> text;
    if (published.entryText.takeIfChanged(text)) {
        controller_.setEntryLine(std::move(text));
        form_->entryBox->shareRawText(controller_.entryLine());
    }
    std::string number;
    if (published.lineNumberText.takeIfChanged(number)) {
        controller_.setLineNumberText(std::move(number));
        form_->lineNumberBox->setRawText(controller_.lineNumberText());
    }
    std::shared_ptr<const std::string> message;
    if (published.operatorMessage.takeIfChanged(message) && message)
        showNotice(operatorMessageText(*message));  // the run has reached a (MSG, …)
    checkPanel_->showRunProgress(controller_.session().programRunning(),
                                 controller_.lineNumberText());
}

// ---- Status bar -------------------------------------------------------------------------

void MainWindow::showNotice(const QString& text) { status_->showNotice(text); }

QString MainWindow::noticeText() const { return status_->noticeText(); }

QString MainWindow::portStatusText() const {
    const MotionSession& session = controller_.session();
    // The grant is written by the motion thread before its first job: read once one has
    // ended. Without a router, the address of the settings the window handed over.
    return vorlath::portStatusText({services_.portRouter, controller_.settingsInForce().portAddress,
                                    controller_.settingsFileMissing(),
                                    settingsRefusalText(controller_.settingsStore().file()),
                                    session.hasReported() ? services_.realtimeGrant : nullptr});
}

void MainWindow::refreshPortStatus() {
    // Before the start-up has read the settings there is no port to speak of.
    if (startUpFinished_) status_->showPort(portStatusText());
}

void MainWindow::refreshInputStatus() { status_->showInputs(controller_.session().inputs()); }

}  // namespace vorlath
