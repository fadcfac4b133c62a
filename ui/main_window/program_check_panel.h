// The window's side of the program check: the check of each opened program off the window
// thread, its warnings in the status bar, the question before a dangerous Start, the
// preview under the live drawing, Fit, and a run's progress.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "check/program_check_job.h"
#include "core/machine/machine_state.h"
#include "ui/main_window/run_status.h"
#include "ui/view/program_preview.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QToolButton;
class QWidget;

namespace vorlath {

class CanvasWidget;
class ToolpathView;
class WarningListDialog;

class ProgramCheckPanel final : public QObject {
    Q_OBJECT
public:
    ProgramCheckPanel(QWidget& window, QStatusBar& statusBar, CanvasWidget& canvas,
                      ToolpathView& view);
    ~ProgramCheckPanel() override;

    // The View menu's 预览 and 适合窗口 (Ctrl+F, a key of the window: the toolbar's strip
    // has no room left of 按钮9).
    void addViewItems(QMenu& viewMenu);

    // A program was opened (empty path: none could be). Cancels the check under way and
    // checks `path` from `idle`, a copy of the machine record taken while nothing moves.
    void programOpened(const std::string& path, const MachineState& idle);
    // Cancels the check under way and waits for its thread (the window closes).
    void shutdown();

    // Before a Start: true to go on. The first Start of a program with danger warnings
    // asks once; a declined question asks again at the next Start.
    bool confirmStart();

    // Per frame: the run's line number box text while a program runs. The remaining time
    // counts down within a line as well as from line to line.
    void showRunProgress(bool programRunning, const std::string& lineNumberText);
    // A run has ended or paused: how, after which line (the line-number box's text) and in
    // how long, kept until the next motion starts; a paused run's text stays through the
    // jogs made while it waits.
    void showRunEnd(RunOutcome outcome, const std::string& lineNumberText);
    // A paused run was ended by 停止 or 急停 (no job ran for it); nothing unless a paused
    // run is shown.
    void pausedRunEnded(RunOutcome outcome, const std::string& lineNumberText);
    // A run that waits (a pause, a tool change): `text` (runWaitText) and its time so far in
    // place of the pause's text.
    void showRunWait(const QString& text);
    // A motion is starting (a program run or another): the last run's end is no longer
    // news, unless it is a paused run's. A run's clock starts; a paused run's, resumed by
    // this one, goes on (the time spent paused is not counted).
    void motionStarted(bool programRun);

    void setPreviewVisible(bool visible);
    bool previewVisible() const { return previewVisible_; }
    // Zoom and origin so that the whole preview (or the tool's position when there is none)
    // fits the canvas with a margin.
    void fitView();

    const CheckedProgram& checked() const { return checked_; }
    bool checking() const { return job_ != nullptr; }
    const PreviewLayer& preview() const { return preview_; }
    QString warningsText() const;
    QString runText() const;
    // The warning list, opened from the status bar (tests call it directly).
    WarningListDialog* openWarningList();
    // What 从此行开始 in the warning list does (the window's run from a line).
    void onRunFromLine(std::function<void(int32_t line)> run) { runFromLine_ = std::move(run); }

signals:
    // A check has ended (done, cancelled or failed) and its results are shown.
    void checkFinished();

private:
    void stopWorker();
    void onResult(uint64_t generation);
    void pollProgress();
    void showIdle();

    QWidget& window_;
    std::function<void(int32_t line)> runFromLine_;
    CanvasWidget& canvas_;
    ToolpathView& view_;
    QProgressBar* progress_ = nullptr;
    QToolButton* cancel_ = nullptr;
    QToolButton* warnings_ = nullptr;
    QLabel* run_ = nullptr;
    QAction* previewAction_ = nullptr;
    QTimer progressTimer_;
    int64_t runElapsedMs() const;
    void pauseRunClock();

    QElapsedTimer runClock_;   // since the run started or was last resumed; invalid: paused
    int64_t runBeforeMs_ = 0;  // the run's time before its last resume
    QElapsedTimer lineClock_;  // since the line shown began
    int32_t progressLine_ = -1;
    bool wasRunning_ = false;
    bool runPaused_ = false;  // the run shown is paused, waiting for 继续, 停止 or 急停

    std::unique_ptr<ProgramCheckJob> job_;  // the check under way
    uint64_t generation_ = 0;
    CheckedProgram checked_;
    bool confirmed_ = false;
    PreviewLayer preview_;
    bool previewVisible_ = true;
    QPointer<WarningListDialog> list_;
};

}  // namespace vorlath
