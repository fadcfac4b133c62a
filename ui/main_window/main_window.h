// The main window: assembles the form, the menus and the status bar and binds them to the
// operator controller; the start-up sequence, motion replay and closing.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controller/operator_controller.h"
#include "core/machine/machine.h"
#include "motion/run_outcome.h"
#include "platform/key_state.h"
#include "platform/realtime.h"
#include "settings/settings_file.h"
#include "ui/main_window/main_window_texts.h"
#include "ui/main_window/toolbar_button_id.h"
#include "ui/main_window/window_display.h"

namespace vorlath {

class ApproachOverlay;
class KeptPositionOffer;
class KeyboardJog;
class PortRouter;
class ProgramCheckPanel;
class ReadoutPanel;
class StatusBarPresenter;
class ToolpathView;
class WindowFileControls;
class ZIndicator;
struct MainMenus;
struct MainWindowForm;

// Client area of the form (800 x 600 outer) below the menu bar; layoutMainWindow at this
// size reproduces the form's right-hand column.
inline constexpr int kClientFormWidth = 792;
inline constexpr int kClientFormHeight = 566;
inline constexpr int kToolbarHeight = 28;
inline constexpr int kStatusBarHeight = 20;
// Marks toolbar buttons whose tooltip the window swallows (see eventFilter).
inline constexpr const char* kNoToolTipProperty = "vorlathNoToolTip";

// The caption at start-up and after a program is closed; translated where it is shown.
inline constexpr const char* kMainWindowCaption =
    QT_TRANSLATE_NOOP("vorlath::MainWindow", "BrimloVorlathV1.0      -Brimlo网络软件出品");

// The open dialog's filter. It shows as "*.GC" but matches the extension in any letter case:
// Linux file names are case-sensitive and programs often come as ".gc".
QStringList programFilePatterns();
QString programFileFilter();

// What the window works on; all of it outlives the window. Owned by the application.
struct MainWindowServices {
    // What the operator works with, over the motion session; its settings store says where
    // CNC.ini is.
    OperatorController& controller;
    // The router behind machine.port, for the status bar; null when the port was injected.
    PortRouter* portRouter = nullptr;
    // The start-up's first act: shows the start-up picture modally over `parent` and returns
    // when it is gone. Empty: the SplashWindow. Tests pass a no-op.
    std::function<void(QWidget* parent)> showSplash;
    // What the motion thread was granted of its real-time options; final once the first
    // motion job has ended.
    const RealtimeGrant* realtimeGrant = nullptr;
    // Presses or releases the simulated machine's E-stop switch; empty when the simulated
    // machine is not in use.
    std::function<void(bool)> pressSimulatedEStop;
};

// Assembles the window: the form's controls and panels (MainWindowForm), the menus, the
// status bar; connects each control to one request of the controller or a panel. The
// controller holds what the operator works with: the boxes show it and send it what is
// typed; nothing is read back from a widget.
//
// Each handler makes one request of the controller and words what it refuses; the window
// replays what the motion thread publishes at frame rate and hands each job's end back
// (onMotionEnded). Closing during motion ends it and closes once it has ended, so no step
// ever outlives the window.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The created event, run once by the application right after the window is shown:
    // splash, initialiseState, keyboard device, the two tips, the Z sprite.
    void onMainWindowCreated();
    void initialiseState();
    // The client area's size-changed event.
    void layoutMainWindow();
    void onToolbarButton(ToolbarButtonId button);
    void exitProgram();
    void refreshView();
    // 急停 and Escape: ends the running motion at its next step boundary.
    void emergencyStop();
    // 暂停 and the Pause key: the running program or line stops at its next step and waits.
    void pauseMotion();
    // 从此行开始: reads the program's state at `line`, shows the approach, asks once, runs.
    // `confirm` answers the question (tests); empty: a message box.
    void runFromLine(int32_t line, std::function<bool(const QString&)> confirm = {});
    // The way back to the program drawn over the canvas (while paused), and its words.
    ApproachOverlay& approachOverlay();

    // The area below the menu bar that holds every control (the form's client area).
    QWidget* clientArea() const;
    // Resizes the window so that the client area gets `size`.
    void resizeClientArea(QSize size);

    ReadoutPanel& readouts();
    ToolpathView& toolpathView();
    ZIndicator& zIndicator();
    // The check of the opened program, the preview and Fit.
    ProgramCheckPanel& programCheck() { return *checkPanel_; }
    KeyState& keyState();
    // True once onMainWindowCreated has run to its end.
    bool startUpFinished() const { return startUpFinished_; }
    // Replaces the open-file dialog (tests): returns the chosen path or nothing.
    void setProgramFileChooser(std::function<std::optional<std::string>()> chooser);
    // Default open-file dialog; also what chooseProgramFile() shows.
    std::optional<std::string> showProgramFileDialog();

    // The status bar's text for a port address and its backend.
    QString portStatusText() const;

    // True from the start of a motion until its end has come back to the window.
    bool motionBusy() const { return controller_.session().busy(); }
    // Brings every published step record, readout and runner text into the panels now.
    void replayMotion();
    // Status-bar message in the port text's place, kept for a few seconds.
    void showNotice(const QString& text);
    QString noticeText() const;

    // Writes the position, the readouts and the work zero for the next start (at an orderly
    // end, with no motion left). Nothing while the start-up question about the last kept
    // position is unanswered: the machine has not moved since, and that position stands.
    void keepPositionForNextStart();
    // The start-up question about the kept position; null when none was asked.
    KeptPositionOffer* keptPositionOffer() const { return positionOffer_; }

    // Receives the end of each motion on the window thread.
    static void postMotionEnd(MainWindow* window, const JobEnd& end);

    // The port test window's way to the motion thread: runs `body` as a PortTest job, or
    // refuses (says why, false) while a motion runs; motionBusy() tells when it has ended.
    bool startPortTestJob(std::function<void(Machine&)> body);

signals:
    // Emitted when the last step of onMainWindowCreated has run.
    void startUpFinishedSignal();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowFileControls;

    void connectControls();
    void connectMenus(const MainMenus& menus);

    // Handlers (main_window_handlers.cpp).
    void openProgram(OpenSource source);
    void importProgram();
    void startProgram();
    void stopProgram();
    void onEntryEnter();
    void onReturnToOrigin();
    void onZeroReadouts();
    void onScaleChanged(const QString& text);
    // 文件 -> 关闭: closes the program file (refused during motion).
    void closeProgram();
    void requestJog(AxisId axis, int direction);
    // Says why `refusal` kept a request from running (nothing for None and InsideJog); true
    // when it was refused. `action` names the request in the busy notice ("打开文件"); null:
    // a general notice.
    bool explainRefusal(Refusal refusal, const char* action = nullptr, AxisId axis = AxisId::X);
    // The other windows (main_window_dialogs.cpp).
    void openSettings();
    void openPortTest(QWidget* over);
    void askRunFromLine();
    void approachAndRun(int32_t line, const LinePlan& plan,
                        std::function<bool(const QString&)> confirm);
    // 暂停 / 继续, the way back while paused, and the kept position (main_window_motion.cpp).
    void refreshPauseState();
    void offerKeptPosition();
    void restorePosition(const KeptPosition& kept);

    void onMotionEnded(const JobEnd& end);
    void refreshPortStatus();
    void refreshInputStatus();

    MainWindowServices services_;
    OperatorController& controller_;
    WindowDisplay display_;  // the panels' models, written as the motion thread reports
    bool startUpFinished_ = false;
    QString scaleNotice_;  // what the status bar says about the scale box's text
    std::function<std::optional<std::string>()> chooseFile_;
    std::unique_ptr<MainWindowForm> form_;
    std::unique_ptr<StatusBarPresenter> status_;
    std::unique_ptr<KeyboardJog> keyboard_;
    std::unique_ptr<WindowFileControls> fileControls_;
    std::unique_ptr<ProgramCheckPanel> checkPanel_;  // uses the canvas and the view
    KeptPositionOffer* positionOffer_ = nullptr;     // in the status bar while asked
    QTimer inputTimer_;                              // refreshes the inputs' status
};

}  // namespace vorlath
