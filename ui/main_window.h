// The main window: controls in their form geometry, menus, toolbar, start-up and layout.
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

#include "core/machine.h"
#include "motion/motion_session.h"
#include "platform/key_state.h"
#include "platform/realtime.h"
#include "settings/kept_position.h"
#include "settings/settings_file.h"
#include "ui/main_window_texts.h"
#include "ui/toolbar_button_id.h"
#include "ui/window_display.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;
class QStatusBar;
class QToolBar;

namespace vorlath {

class ApproachOverlay;
class CanvasWidget;
class KeptPositionOffer;
class PortRouter;
class ProgramCheckPanel;
class RawLineEdit;
class ReadoutPanel;
class ToolpathView;
class WindowFileControls;
class ZIndicator;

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
    MotionSession& session;  // every motion, the machine and the runner
    SettingsFile& settingsFile;
    // The router behind machine.port, for the status bar; null when the port was injected.
    PortRouter* portRouter = nullptr;
    // The start-up's first act: shows the start-up picture modally over `parent` and returns
    // when it is gone. Empty: the SplashWindow. Tests pass a no-op.
    std::function<void(QWidget* parent)> showSplash;
    // What the motion thread was granted of its real-time options; final once the first
    // motion job has ended.
    const RealtimeGrant* realtimeGrant = nullptr;
    // Where the position is kept across restarts (in the user's settings folder, never
    // CNC.ini); empty: nothing is kept or offered.
    std::string keptPositionPath;
};

// Assembles the window: builds every control with its form name as object name, its text
// and form geometry; owns the panels (readouts, tool-path view, Z indicator) and connects
// each control to one call of the core, the runner or a panel.
//
// Motion belongs to the motion session: each handler makes one request of it and words
// what it refuses; the window replays what the motion thread publishes at frame rate and
// hands each job's end back to the session (onMotionEnded). Closing during motion ends it
// and closes once it has ended, so no step ever outlives the window.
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
    void onScaleChanged();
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
    ApproachOverlay& approachOverlay() { return *approach_; }

    // The area below the menu bar that holds every control (the form's client area).
    QWidget* clientArea() const { return client_; }
    // Resizes the window so that the client area gets `size`.
    void resizeClientArea(QSize size);

    ReadoutPanel& readouts() { return *readouts_; }
    ToolpathView& toolpathView() { return *view_; }
    ZIndicator& zIndicator() { return *zIndicator_; }
    // The check of the opened program, the preview and Fit.
    ProgramCheckPanel& programCheck() { return *checkPanel_; }
    KeyState& keyState() { return keys_; }
    // True once onMainWindowCreated has run to its end.
    bool startUpFinished() const { return startUpFinished_; }
    // Replaces the open-file dialog (tests): returns the chosen path or nothing.
    void setProgramFileChooser(std::function<std::optional<std::string>()> chooser);
    // Default open-file dialog; also what chooseProgramFile() shows.
    std::optional<std::string> showProgramFileDialog();

    // What the red part of the status bar says about the inputs; empty: nothing active.
    static QString inputStatusText(const InputSnapshot& inputs);
    static QString homingNotice(const HomingReport& report);
    static QString touchOffNotice(const TouchOffReport& report);

    // The status bar's text for a port address and its backend.
    QString portStatusText() const;

    // True from the start of a motion until its end has come back to the window.
    bool motionBusy() const { return session_.busy(); }
    // Brings every published step record, readout and runner text into the panels now.
    void replayMotion();
    // Status-bar message beside the port text, kept for a few seconds.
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

    // Construction, by concern (main_window_controls.cpp, main_window_menus.cpp).
    void buildClientArea();
    void buildToolPathGroup();
    void buildReadoutGroup();
    void buildControlGroup();
    void buildProgramGroup();
    void buildMenuBar();
    void buildToolbar();
    void connectControls();

    // Handlers.
    void openProgram(OpenSource source);
    void startProgram();
    void stopProgram();
    void onEntryEnter();
    void onJogButton(AxisId axis, int direction);
    void onJogDistanceChosen();
    void onReturnToOrigin();
    void onZeroReadouts();
    // 文件 -> 关闭: closes the program file (refused during motion).
    void closeProgram();
    void openHelp();
    void pollKeyboard();
    bool handleJogKey(QKeyEvent* event, bool pressed);
    // The other windows (main_window_dialogs.cpp).
    void showDefaultSplash();
    void openSettings();
    void openAbout();
    void openSupport();
    void openPortTest(QWidget* over);  // main_window_port_test.cpp
    void refreshPortStatus();
    // 暂停 / 继续 (main_window_pause.cpp).
    void onPauseButton();
    void refreshPauseState();
    // Asks in the status bar whether to take back the position kept at the last exit.
    void offerKeptPosition();
    void restorePosition(const KeptPosition& kept);

    void onMotionEnded(const JobEnd& end);
    // The switches (main_window_switches.cpp).
    void buildSwitchControls(QMenu* machineMenu);
    void refreshInputStatus();
    void startHoming();
    void startTouchOff();
    void noticeInputStop(const JobOutcome& outcome);
    // Says why `refusal` kept a request from running (nothing for None and InsideJog); true
    // when it was refused. `action` names the request in the busy notice ("打开文件"); null:
    // a general notice.
    bool explainRefusal(Refusal refusal, const char* action = nullptr, AxisId axis = AxisId::X);
    // The notice for how the job that has just ended came back.
    void noticeJobResult(const JobOutcome& outcome);
    void requestJog(AxisId axis, int direction);

    MainWindowServices services_;
    MotionSession& session_;
    WindowDisplay display_;
    float jogDistance_ = 0.0f;  // mm per jog, from 组合框1
    KeyState keys_;
    QString shownPortStatus_;
    bool startUpFinished_ = false;
    bool settingsFileMissing_ = false;  // no CNC.ini at start-up (or at the last settings window)
    // The value the last load of CNC.ini refused (key, value, why); the machine then runs with
    // nothing configured until a load succeeds.
    QString settingsRefusal_;
    void noteSettingsRefusal();
    QString scaleNotice_;  // what the status bar says about the scale box's text
    std::function<std::optional<std::string>()> chooseFile_;

    QWidget* client_ = nullptr;
    QToolBar* toolbar_ = nullptr;           // 工具条1
    QPushButton* supportButton_ = nullptr;  // 按钮9
    QGroupBox* viewGroup_ = nullptr;        // 分组框1
    QGroupBox* readoutGroup_ = nullptr;     // 分组框2
    QGroupBox* controlGroup_ = nullptr;     // 分组框3
    QGroupBox* programGroup_ = nullptr;     // 分组框4
    QStatusBar* statusBar_ = nullptr;       // 状态条1
    QLabel* portStatus_ = nullptr;
    QLabel* notice_ = nullptr;
    QTimer noticeTimer_;
    CanvasWidget* canvas_ = nullptr;            // 画板1
    QScrollBar* horizontalBar_ = nullptr;       // 横向滚动条1
    QScrollBar* verticalBar_ = nullptr;         // 纵向滚动条1
    QLabel* zoomLabel_ = nullptr;               // 标签7
    QSlider* zoomSlider_ = nullptr;             // 滑块条2
    RawLineEdit* entryBox_ = nullptr;           // 编辑框2
    RawLineEdit* lineNumberBox_ = nullptr;      // 编辑框1
    RawLineEdit* fileNameBox_ = nullptr;        // 编辑框7
    QLineEdit* scaleBox_ = nullptr;             // 编辑框8
    QComboBox* jogDistanceBox_ = nullptr;       // 组合框1
    QCheckBox* keyboardSwitch_ = nullptr;       // 选择框1
    QPushButton* startButton_ = nullptr;        // 按钮7
    QPushButton* stopButton_ = nullptr;         // 按钮8
    QPushButton* originButton_ = nullptr;       // 按钮10
    QPushButton* zeroButton_ = nullptr;         // 按钮11
    QPushButton* emergencyButton_ = nullptr;    // 急停
    QPushButton* pauseButton_ = nullptr;        // 暂停 / 继续
    ApproachOverlay* approach_ = nullptr;       // over the canvas
    std::array<QPushButton*, 6> jogButtons_{};  // 按钮1..按钮6, in the order of kJogButtons
    QTimer keyboardTimer_;                      // 时钟1
    QMenu* machineMenu_ = nullptr;              // 机床(&M): 回零, 对刀, 确认位置
    QLabel* inputStatus_ = nullptr;             // the active inputs, red
    QLabel* unknownMark_ = nullptr;             // 位置未知, beside the readouts
    QTimer inputTimer_;

    std::unique_ptr<ToolpathView> view_;
    std::unique_ptr<ZIndicator> zIndicator_;
    std::unique_ptr<ReadoutPanel> readouts_;
    std::unique_ptr<WindowFileControls> fileControls_;
    std::unique_ptr<ProgramCheckPanel> checkPanel_;  // uses the canvas and the view
    KeptPositionOffer* positionOffer_ = nullptr;     // in the status bar while asked
};

}  // namespace vorlath
