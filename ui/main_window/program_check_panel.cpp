// ProgramCheckPanel: the check's thread, the status bar's check and run texts, the question
// before a dangerous Start, the preview layer and Fit.
#include "ui/main_window/program_check_panel.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "ui/main_window/run_status.h"
#include "ui/main_window/warning_list_dialog.h"
#include "ui/view/canvas_widget.h"
#include "ui/view/toolpath_view.h"
#include "ui/windows/lower_layer_texts.h"

namespace vorlath {

namespace {

// Runs a ProgramCheckJob for each opened program off the window thread and reflects it in four
// status-bar widgets: a progress bar polled by a timer, a cancel button, a warnings button and a
// run label. A generation counter ties each job's queued result to the program that started it, so
// results of replaced jobs are dropped. The finished result then drives the danger question before
// Start, the preview underlay and Fit, while the run and line clocks turn the checked line times
// into elapsed and remaining-time texts. The bar reads the job's percent every kProgressPollMs
// milliseconds.
constexpr int kProgressPollMs = 100;
constexpr int kFitMargin = 12;  // pixels clear of each canvas edge after Fit

// One warning as line number, code and text; used for the first danger in the Start question.
QString warningLine(const CheckWarning& w) {
    const WarningInfo& info = warningInfo(w.code);
    return ProgramCheckPanel::tr("第 %1 行 [%2] %3")
        .arg(w.line)
        .arg(QString::fromUtf8(info.code.data(), qsizetype(info.code.size())))
        .arg(warningText(info));
}

}  // namespace

ProgramCheckPanel::ProgramCheckPanel(QWidget& window, QStatusBar& statusBar, CanvasWidget& canvas,
                                     ToolpathView& view)
    : QObject(&window), window_(window), canvas_(canvas), view_(view) {
    progress_ = new QProgressBar(&statusBar);
    progress_->setObjectName(QStringLiteral("checkProgress"));
    progress_->setRange(0, 100);
    progress_->setFixedWidth(90);
    progress_->setMaximumHeight(14);
    progress_->setFormat(tr("检查 %p%"));
    cancel_ = new QToolButton(&statusBar);
    cancel_->setObjectName(QStringLiteral("checkCancel"));
    cancel_->setText(tr("取消"));
    cancel_->setAutoRaise(true);
    warnings_ = new QToolButton(&statusBar);
    warnings_->setObjectName(QStringLiteral("checkWarnings"));
    warnings_->setAutoRaise(true);
    warnings_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    warnings_->setIconSize(QSize(14, 14));
    run_ = new QLabel(&statusBar);
    run_->setObjectName(QStringLiteral("runProgress"));
    // Permanent widgets line up in the order added, so the run label sits left of the warnings,
    // progress and cancel widgets.
    statusBar.addPermanentWidget(run_);
    statusBar.addPermanentWidget(warnings_);
    statusBar.addPermanentWidget(progress_);
    statusBar.addPermanentWidget(cancel_);
    // All four start hidden; the check and the run show them as they need.
    for (QWidget* w : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(cancel_),
                       static_cast<QWidget*>(warnings_), static_cast<QWidget*>(run_)}) {
        w->setMaximumHeight(18);
        w->hide();
    }
    connect(cancel_, &QToolButton::clicked, this, [this] {
        // With no check under way the click does nothing.
        if (job_) job_->cancel();
    });
    connect(warnings_, &QToolButton::clicked, this, [this] { openWarningList(); });
    progressTimer_.setInterval(kProgressPollMs);
    connect(&progressTimer_, &QTimer::timeout, this, &ProgramCheckPanel::pollProgress);
    // The canvas asks for the underlay when it paints: null while the preview is hidden, otherwise
    // the preview layer's image for the current view state and image size.
    canvas_.setUnderlay([this]() -> const QImage* {
        if (!previewVisible_) return nullptr;
        return preview_.imageFor(view_.state(), view_.image().size());
    });
}

ProgramCheckPanel::~ProgramCheckPanel() {
    shutdown();
    // The underlay callback captures this, so it is removed before the panel is gone.
    canvas_.setUnderlay(nullptr);
}

void ProgramCheckPanel::addViewItems(QMenu& viewMenu) {
    viewMenu.addSeparator();
    previewAction_ = viewMenu.addAction(tr("预览(&P)"));
    previewAction_->setCheckable(true);
    previewAction_->setChecked(previewVisible_);
    connect(previewAction_, &QAction::toggled, this, &ProgramCheckPanel::setPreviewVisible);
    // The key is the window's, not the item's: the menus carry no shortcuts of their own;
    // the text after the tab only names it.
    QAction* fit = viewMenu.addAction(tr("适合窗口(&W)\tCtrl+F"));
    connect(fit, &QAction::triggered, this, &ProgramCheckPanel::fitView);
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &window_);
    connect(key, &QShortcut::activated, this, &ProgramCheckPanel::fitView);
}

void ProgramCheckPanel::stopWorker() {
    job_.reset();  // cancels and waits: the thread sees the cancel within a few thousand lines
    progressTimer_.stop();
}

void ProgramCheckPanel::shutdown() { stopWorker(); }

void ProgramCheckPanel::programOpened(const std::string& path, const MachineState& idle) {
    stopWorker();
    // Bumping the generation makes onResult ignore any result the old job had already queued.
    ++generation_;
    checked_ = CheckedProgram();
    checked_.path = path;
    confirmed_ = false;
    preview_.clearPath();
    // The open list shows the old program's warnings; list_ is a QPointer, so it is null once the
    // dialog has closed and deleted itself.
    if (list_ != nullptr) list_->close();
    run_->hide();
    canvas_.update();
    // No path means nothing to check; the status shows the idle texts of the cleared result.
    if (path.empty()) {
        showIdle();
        return;
    }
    // The generation is copied into the callback so the queued call can tell whether it has gone
    // stale.
    const uint64_t generation = generation_;
    job_ = std::make_unique<ProgramCheckJob>(path, idle, [this, generation] {
        // On the check's thread: the result goes to the window thread, to this panel if it
        // still exists.
        QMetaObject::invokeMethod(
            this, [this, generation] { onResult(generation); }, Qt::QueuedConnection);
    });
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
    warnings_->hide();
    progressTimer_.start();
}

void ProgramCheckPanel::pollProgress() {
    if (job_) progress_->setValue(job_->percent());
}

void ProgramCheckPanel::onResult(uint64_t generation) {
    if (generation != generation_ || !job_) return;  // a newer program took over
    progressTimer_.stop();
    checked_ = job_->takeResult();  // it has posted this: its thread is ending
    // Only a completed check supplies a preview path; a cancelled or failed one leaves the path
    // cleared in programOpened.
    if (checked_.done) {
        preview_.setPath(job_->takePreview());
        canvas_.update();
    }
    job_.reset();
    showIdle();
    emit checkFinished();
}

void ProgramCheckPanel::showIdle() {
    progress_->hide();
    cancel_->hide();
    warnings_->setText(warningsText());
    // Dangers get the warning icon; the button is clickable when there is anything to list
    // (dangers or notes) and hidden when its text is empty.
    const bool danger = checked_.done && !checked_.dangers.empty();
    const bool listed = checked_.done && (danger || !checked_.notes.empty());
    warnings_->setIcon(danger ? window_.style()->standardIcon(QStyle::SP_MessageBoxWarning)
                              : QIcon());
    warnings_->setEnabled(listed);
    warnings_->setToolTip(listed ? tr("点击查看警告列表") : QString());
    warnings_->setVisible(!warnings_->text().isEmpty());
}

QString ProgramCheckPanel::warningsText() const {
    // Failure wins over cancellation, which wins over the counts; an unfinished check has no text.
    if (!checked_.error.empty()) return tr("检查失败");
    if (checked_.cancelled) return tr("检查已取消");
    if (!checked_.done) return QString();
    const std::size_t notes = checked_.notes.size();
    if (checked_.dangers.empty()) {
        return notes == 0 ? tr("检查：无危险警告") : tr("检查：无危险警告，提示 %1 条").arg(notes);
    }
    if (notes == 0) return tr("危险警告 %1 条").arg(checked_.dangers.size());
    return tr("危险警告 %1 条，提示 %2 条").arg(checked_.dangers.size()).arg(notes);
}

bool ProgramCheckPanel::confirmStart() {
    // Passes straight through once confirmed for this program, while the check is not done, or
    // when it found no dangers; only programOpened resets confirmed_.
    if (confirmed_ || !checked_.done || checked_.dangers.empty()) return true;
    QMessageBox box(QMessageBox::Warning, tr("危险警告"),
                    tr("此程序有 %1 条危险警告。\n第一条：%2\n\n仍要运行吗？")
                        .arg(checked_.dangers.size())
                        .arg(warningLine(checked_.dangers.front())),
                    QMessageBox::Yes | QMessageBox::No, &window_);
    box.setObjectName(QStringLiteral("危险警告确认"));
    box.button(QMessageBox::Yes)->setText(tr("运行"));
    box.button(QMessageBox::No)->setText(tr("不运行"));
    // No is the default button, so Enter alone does not start a program with dangers.
    box.setDefaultButton(QMessageBox::No);
    // A No leaves confirmed_ false, so the next Start asks again.
    confirmed_ = box.exec() == QMessageBox::Yes;
    return confirmed_;
}

void ProgramCheckPanel::showRunProgress(bool programRunning, const std::string& lineNumberText) {
    if (!programRunning) {
        wasRunning_ = false;
        return;
    }
    if (!wasRunning_) motionStarted(true);  // the window was not told (tests)
    bool ok = false;
    const int32_t line = QString::fromStdString(lineNumberText).toInt(&ok);
    // The line clock restarts only when the shown line changes, so it measures how long the
    // current line has run.
    if (line != progressLine_) {
        progressLine_ = line;
        lineClock_.start();
    }
    QString text = tr("第 %1 行").arg(ok ? QString::number(line) : QStringLiteral("-"));
    if (checked_.done) {
        text = tr("第 %1 / %2 行").arg(ok ? line : 0).arg(checked_.lines);
    }
    text += tr("  已用 ") + runDuration(runElapsedMs() * 1000);
    if (checked_.done && ok) {
        // Remaining time from the check's total, the planned time before this line and before the
        // next one, and the time already spent in this line.
        const int64_t left =
            remainingRunUs(checked_.totalUs, checked_.times.before(line),
                           checked_.times.before(line + 1), lineClock_.elapsed() * 1000);
        text += tr("  剩余约 ") + runDuration(left);
    }
    // The text is set only when it changed, since this runs every frame.
    if (run_->text() != text) run_->setText(text);
    run_->show();
}

void ProgramCheckPanel::showRunEnd(RunOutcome outcome, const std::string& lineNumberText) {
    wasRunning_ = false;
    // The live clock is folded into runBeforeMs_ and invalidated, so time stops counting until the
    // next motionStarted.
    pauseRunClock();
    runPaused_ = outcome == RunOutcome::Paused;
    const QString text =
        runEndText(outcome, QString::fromStdString(lineNumberText).toInt(), runElapsedMs() * 1000);
    run_->setText(text);
    run_->setVisible(!text.isEmpty());
}

void ProgramCheckPanel::showRunWait(const QString& text) {
    // Only while a paused run is shown; otherwise the wait text is dropped.
    if (!runPaused_) return;
    run_->setText(text + QCoreApplication::translate("vorlath::RunStatus", "  用时 ") +
                  runDuration(runElapsedMs() * 1000));
    run_->show();
}

void ProgramCheckPanel::pausedRunEnded(RunOutcome outcome, const std::string& lineNumberText) {
    if (runPaused_) showRunEnd(outcome, lineNumberText);
}

void ProgramCheckPanel::motionStarted(bool programRun) {
    if (!programRun) {
        if (!runPaused_) run_->hide();  // a jog while paused: the run still waits
        return;
    }
    run_->hide();
    wasRunning_ = true;
    // Resuming a paused run keeps its earlier time and line; a fresh run starts from zero, and
    // progressLine_ of -1 makes the first frame restart the line clock.
    if (!std::exchange(runPaused_, false)) {
        runBeforeMs_ = 0;
        progressLine_ = -1;
    }
    runClock_.start();
}

int64_t ProgramCheckPanel::runElapsedMs() const {
    // Time before the last resume plus the live clock; an invalidated clock adds nothing while
    // paused.
    return runBeforeMs_ + (runClock_.isValid() ? runClock_.elapsed() : 0);
}

void ProgramCheckPanel::pauseRunClock() {
    runBeforeMs_ = runElapsedMs();
    runClock_.invalidate();
}

// Empty while the label is hidden, so stale text left in a hidden label is not reported.
QString ProgramCheckPanel::runText() const { return run_->isVisible() ? run_->text() : QString(); }

void ProgramCheckPanel::setPreviewVisible(bool visible) {
    previewVisible_ = visible;
    // Keeps the menu item in step when the change comes from elsewhere; the comparison avoids
    // setting it again when the item itself sent the change.
    if (previewAction_ != nullptr && previewAction_->isChecked() != visible) {
        previewAction_->setChecked(visible);
    }
    canvas_.update();
}

void ProgramCheckPanel::fitView() {
    const PreviewPath& path = preview_.path();
    if (path.empty()) return;
    // fitBox derives a zoom in per mille and an origin from the path's bounds and the view image
    // size, keeping kFitMargin pixels clear on each side.
    const ViewFit fit = fitBox(path.minX(), path.maxX(), path.minY(), path.maxY(),
                               view_.image().size(), kFitMargin);
    view_.showAtPermille(fit.zoomPermille, fit.viewOriginX, fit.viewOriginY);
    canvas_.update();
}

WarningListDialog* ProgramCheckPanel::openWarningList() {
    // Nothing to list, no dialog.
    if (!checked_.done || (checked_.dangers.empty() && checked_.notes.empty())) return nullptr;
    // One dialog at a time: after it deletes itself on close the QPointer is null, and the next
    // request builds a new one from the current result.
    if (list_ == nullptr) {
        list_ = new WarningListDialog(checked_.path, checked_.dangers, checked_.notes, &window_);
        list_->setAttribute(Qt::WA_DeleteOnClose);
        // The window is the connection's context; the request goes to the callback set by
        // onRunFromLine, and nothing happens if none was set.
        connect(list_, &WarningListDialog::runFromLineRequested, &window_, [this](int line) {
            if (runFromLine_) runFromLine_(line);
        });
    }
    list_->show();
    list_->raise();
    list_->activateWindow();
    return list_;
}

}  // namespace vorlath
