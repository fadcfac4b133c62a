// Application: construction order of the machine and its seams, start-up and shut-down.
#include "app/application.h"

#include <sched.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/monotonic_clock.h"
#include "platform/termination_signals.h"
#include "settings/settings_location.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/stop_reach.h"

namespace vorlath {
namespace {

// CNC.ini lives in `folder`; when it is empty, beside the executable, or in the user's
// config folder when the executable's folder is read-only (settingsFolderFor).
SettingsFile settingsFileIn(const std::string& folder) {
    SettingsFile file;
    file.programFolder =
        folder.empty()
            ? settingsFolderFor(settingsPlacesFor(
                  QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()))
            : folder;
    return file;
}

// Releases the global texts and text lists: the program lines, the settings path, the
// section names and the last text read. Runs when the application object goes, after the
// event loop has returned.
void exitCleanUp(ProgramRunner& runner, SettingsFile& settingsFile) {
    closeProgramFile(runner);
    std::string().swap(settingsFile.settingsPath);
    std::vector<std::string>().swap(settingsFile.sectionNames);
}

// Uses a CJK face for the whole program when it is installed (WenQuanYi Zen Hei Mono, from
// Debian's fonts-wqy-zenhei), at the 12-pixel size the form geometry was laid out for. The
// Mono face has half-width Latin letters and digits, as the classic CJK system fonts do, so
// texts such as "单位：mm" fit their form widths.
void useCjkFont() {
    const QString family = QStringLiteral("WenQuanYi Zen Hei Mono");
    if (!QFontDatabase::families().contains(family)) return;
    QFont font(family);
    font.setPixelSize(12);
    QApplication::setFont(font);
}

}  // namespace

ParallelPortBits& Application::choosePort(ApplicationOptions& options,
                                          std::unique_ptr<PortRouter>& router) {
    if (options.port != nullptr) return *options.port;
    router = std::make_unique<PortRouter>(options.router);
    return *router;
}

void Application::attachSimulatedMachine() {
    if (!router_ || !options_.simulatedMachine) return;
    simulatedMachine_ = std::make_unique<SimulatedMachine>(*options_.simulatedMachine);
    simulatedMachine_->attach(router_->simulated());
}

Application::Application(ApplicationOptions options)
    : options_(std::move(options)),
      texts_(options_.language),
      settingsFile_(settingsFileIn(options_.programFolder)),
      systemCounter_(options_.counter == nullptr ? std::make_unique<SystemMonotonicCounter>()
                                                 : nullptr),
      session_(choosePort(options_, router_),
               options_.counter != nullptr ? *options_.counter : *systemCounter_, motionHooks()),
      controller_(session_, settingsFile_, options_.keptPositionPath) {
    attachSimulatedMachine();
    useCjkFont();
    MainWindowServices services{controller_, router_.get(), options_.showSplash, &realtimeGrant_};
    if (SimulatedMachine* machine = simulatedMachine_.get()) {
        services.pressSimulatedEStop = [machine](bool pressed) { machine->pressEStop(pressed); };
    }
    window_ = std::make_unique<MainWindow>(std::move(services));
    MainWindow& window = *window_;
    stopReach_ = std::make_unique<StopReach>(
        *window.findChild<QPushButton*>(QStringLiteral("急停")),
        [&window] { return window.motionBusy(); }, [&window] { window.emergencyStop(); });
    if (options_.handleTerminationSignals) watchTerminationSignals();
    session_.start();
    keepOffTheMotionCpu();
}

// With the motion thread pinned to a CPU (--motion-cpu), the window thread and the threads
// it starts later (Qt's painting pool among them) keep off that CPU, so nothing of ours
// takes it from the steps. The motion thread, started before, keeps its own affinity.
void Application::keepOffTheMotionCpu() {
    const int motionCpu = options_.realtime.cpu;
    cpu_set_t others;
    CPU_ZERO(&others);
    if (motionCpu < 0 || sched_getaffinity(0, sizeof others, &others) != 0) return;
    CPU_CLR(motionCpu, &others);
    if (CPU_COUNT(&others) > 0) sched_setaffinity(0, sizeof others, &others);
}

// A termination signal ends any motion at its next step (the handler raises the flag the
// step loops read) and closes the window as its close button would; the program then exits
// normally, with every step line back high.
void Application::watchTerminationSignals() {
    const int fd = installTerminationSignals();
    if (fd < 0) return;
    signalsInstalled_ = true;
    session_.thread().watchTermination(&terminationRequested);
    raiseOnTermination(&session_.machine().flags.abortRequested);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, window_.get());
    QObject::connect(notifier, &QSocketNotifier::activated, window_.get(), [this] {
        drainTerminationPipe();
        closeEveryWindow();
    });
}

// The other windows first: a modal one (about, support, settings, port test) runs an event
// loop of its own, and the program can end only once it has returned. The main window last;
// with motion under way it closes once the motion has ended at its next step.
void Application::closeEveryWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != window_.get() && widget->isVisible()) widget->close();
    }
    window_->close();
}

MotionThread::Hooks Application::motionHooks() {
    MotionThread::Hooks hooks;
    hooks.jobStarting = [this] {
        if (!options_.holdCpuLatency) return;
        const bool held = cpuLatency_.acquire();
        if (cpuLatencyTried_) return;
        // The first job's answer, for the status bar (read once a job has ended).
        cpuLatencyTried_ = true;
        realtimeGrant_.cpuLatencyHeld = held;
        realtimeGrant_.cpuLatencyError = cpuLatency_.error();
    };
    hooks.jobEnded = [this](const JobEnd& end) {
        cpuLatency_.release();  // an idle controller lets the CPUs sleep
        // window_ is set before the thread starts and reset only after it has been joined.
        MainWindow::postMotionEnd(window_.get(), end);
    };
    hooks.claimPort = [this](int32_t address) {
        if (router_) router_->claim(address);
    };
    hooks.settingsSeen = [this](const PortSettings& settings) {
        if (simulatedMachine_) simulatedMachine_->setSettings(settings);
    };
    hooks.threadStarted = [this] {
        realtimeGrant_ = applyRealtime(options_.realtime);  // the window words it
    };
    return hooks;
}

Application::~Application() {
    session_.stop();
    // Every way out comes here, a termination signal included (it closes the windows and
    // the event loop returns): the motion has ended, so the position is exact.
    window_->keepPositionForNextStart();
    stopReach_.reset();
    window_.reset();
    if (signalsInstalled_) restoreTerminationSignals();
    exitCleanUp(session_.runner(), settingsFile_);
}

void Application::start() {
    window_->show();
    QTimer::singleShot(0, window_.get(), &MainWindow::onMainWindowCreated);
}

int Application::run() { return QApplication::exec(); }

void prepareQtPlatform() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace vorlath
