// The application object: owns the motion session, its adapters, the records and the window.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controller/operator_controller.h"
#include "motion/motion_session.h"
#include "platform/port_router.h"
#include "platform/realtime.h"
#include "platform/simulated_machine.h"
#include "settings/settings_file.h"
#include "ui/windows/language.h"

class QWidget;

namespace vorlath {

class MainWindow;
class StopReach;

struct ApplicationOptions {
    // Where CNC.ini is looked for; empty: the executable's folder.
    std::string programFolder;
    // The port: injected (tests), or else a PortRouter built with `router`.
    ParallelPortBits* port = nullptr;
    PortRouterOptions router{};
    // The step timing clock: injected, or else the system's monotonic clock.
    MonotonicCounter* counter = nullptr;
    // Real-time options for the motion thread (CPU pinning, SCHED_FIFO, locked memory); none
    // by default (tests), the program entry asks for what costs nothing.
    RealtimeRequest realtime{};
    // Hold the CPU latency request at 0 while a motion runs (see CpuLatencyHold).
    bool holdCpuLatency = false;
    // SIGTERM, SIGINT and SIGHUP end any motion at its next step and close the window
    // (the program entry sets this; tests leave the signals alone).
    bool handleTerminationSignals = false;
    // The interface language; the program entry chooses it (see chooseLanguage).
    Language language = Language::Chinese;
    // The file that keeps the position across restarts (see kept_position.h); empty: none
    // is kept or offered. The program entry puts it in the user's settings folder.
    std::string keptPositionPath;
    // The start-up picture; empty: the SplashWindow (tests pass a no-op).
    std::function<void(QWidget* parent)> showSplash;
    // A simulated machine behind the simulated port (--machine FILE): its switches, probe
    // plate and E-stop show in the status register. Not used with an injected port.
    std::optional<SimulatedMachineLayout> simulatedMachine;
};

// Exactly one per process, created after the QApplication. The port and the counter are
// built before the motion session, whose machine holds references to them; the window is
// built last. On the way out the
// motion thread is stopped (any motion ends at its next step) before the window goes.
class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the main window; its created event (onMainWindowCreated) runs from the event
    // loop right after, so the window is on screen under the splash.
    void start();
    // Runs the event loop until the main window has been closed; its exit code.
    int run();

    MainWindow& mainWindow() { return *window_; }
    Machine& machine() { return session_.machine(); }
    MotionSession& session() { return session_; }
    OperatorController& controller() { return controller_; }
    // The machine behind the simulated port; null without --machine.
    SimulatedMachine* simulatedMachine() { return simulatedMachine_.get(); }
    PublishedDisplay& published() { return session_.published(); }

private:
    MotionThread::Hooks motionHooks();
    void watchTerminationSignals();
    void closeEveryWindow();
    void keepOffTheMotionCpu();
    void attachSimulatedMachine();
    static ParallelPortBits& choosePort(ApplicationOptions& options,
                                        std::unique_ptr<PortRouter>& router);

    ApplicationOptions options_;
    InterfaceTexts texts_;  // our translation, or Qt's own texts in Chinese
    SettingsFile settingsFile_;
    std::unique_ptr<PortRouter> router_;
    std::unique_ptr<SimulatedMachine> simulatedMachine_;  // behind router_'s simulated port
    std::unique_ptr<MonotonicCounter> systemCounter_;
    MotionSession session_;
    OperatorController controller_;  // what the operator works with, over session_
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<StopReach> stopReach_;  // Escape and 急停 from every window; goes first
    RealtimeGrant realtimeGrant_;           // written on the motion thread before its first job
    CpuLatencyHold cpuLatency_;             // motion thread: held from a job's start to its end
    bool cpuLatencyTried_ = false;          // motion thread
    bool signalsInstalled_ = false;
};

// Qt platform settings the controller relies on; main() calls this before the QApplication
// exists. On X11 the window's backing store goes to the server without MIT-SHM: with a shared
// segment, a frame that repaints an area the frame before had sent (the readouts, every frame)
// first waits for a round trip to the X server, 0.2 to 0.4 ms inside a move. Without it the
// few changed strips of a frame go over the socket and nothing waits. A value already in the
// environment is kept.
void prepareQtPlatform();

}  // namespace vorlath
