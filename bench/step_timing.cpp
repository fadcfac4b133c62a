// Step timing harness: how close motion comes to its nominal step rate, first with the core
// alone (no display, no event pump, on the calling thread), then with the real controller:
// its main window on screen and every motion on its motion thread, started from the
// window's own controls.
//
// Three kinds of run, each on a simulated port whose observer stamps every edge of the X
// and Y step lines with the system's monotonic clock:
//   diagonal     one X/Y move of `--steps` steps (default 100,000) at a half period of
//                `--delay-us` (default 25 us, 20 kHz), typed into the entry box
//   short moves  a program of 1,000 lines of 100 X/Y steps each, through the runner
//                (Start); between two lines nothing but the runner and the interpreter
//   delay 0      2,000,000 steps at a step delay of 0: the fastest the loop goes
//   ramped       (core alone) the diagonal with ramps on every axis, and a program of a
//                1,000-chord circle of 0.01 mm chords through the runner
// From the edges:
//   ratio      nominal time of the steps / time they took (falling edge of the first step
//              to falling edge of the last)
//   low phase  falling edge to rising edge of one step: the delay plus the plot
//   high phase rising edge to the next step's falling edge: the delay, the readout, the
//              step boundary's command check and the direction write
//   gap        the high phase across a program line's end: what a line costs beyond it
//   ramp error each rising edge's time less the time the plan in force gives it (p99; a
//              stall re-plans the rest of a move); a violation is an interval shorter than
//              the plan allows by more than 1 us (the loop's own count, and any interval
//              below the top rate's); the circle's feed ratio is the program check's
//              planned time over the time the circle took: circleFeedRatio with the
//              drivers' microsteps (--microsteps), circleFeedRatioMicrosteps1 with full
//              steps, circleFeedRatioUnderLoad with the microsteps while a thread keeps
//              another CPU busy with arithmetic (the circle's thread held on its own CPU)
// Each of `--rounds` rounds (default 3) runs the core and then the window version of each
// kind back to back; every figure is the median over the rounds. Prints one JSON object on
// stdout. Runs under whatever QT_QPA_PLATFORM is set (offscreen, xcb on Xvfb or a desktop).
//
// Other options: --zoom N (zoom slider 1..150, default 1, so that the whole path stays on
// the canvas), --client WxH (client area, default 1000x720), --mode both|core|gui (one kind
// of run alone, for profiling), --dump PREFIX (the edges of the last diagonal as
// PREFIX-core.csv and PREFIX-gui.csv, one step a line: fall ns, rise ns), --microsteps N
// (the drivers' microsteps per full step of the ramped machine, default 8: how late a step
// may come before the stall rule ramps again; 1 is the full-step rule).
#include <pthread.h>
#include <sched.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/application.h"
#include "check/program_check.h"
#include "core/machine/move.h"
#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "core/machine/step_output.h"
#include "core/millimetre_text.h"
#include "core/ramps/ramp_pacer.h"
#include "gcode/program_runner.h"
#include "platform/monotonic_clock.h"
#include "platform/simulated_port.h"
#include "sim/sim_controls.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/view/toolpath_view.h"

namespace vorlath {
namespace {

constexpr int32_t kPortAddress = 888;
constexpr int32_t kStepPinX = 2, kDirPinX = 3, kStepPinY = 4, kDirPinY = 5, kStepPinZ = 6,
                  kDirPinZ = 7;
constexpr int32_t kPulsesPerMm = 400;

struct Options {
    int64_t steps = 100000;
    int32_t delayUs = 25;
    int zoom = 1;
    int clientWidth = 1000;
    int clientHeight = 720;
    int rounds = 3;
    bool core = true;
    bool gui = true;
    std::string dumpPrefix;  // --dump PREFIX: PREFIX-core.csv, PREFIX-gui.csv (fall, rise ns)
    int motionCpu = -1;      // --motion-cpu N: the controller's option of the same name
    std::string circlePath;  // the ramped circle's program, written at the start
    int32_t microsteps = 8;  // --microsteps N: the ramped machine's drivers
};

// ---- Edge recording ------------------------------------------------------------------

// Stamps the falling and rising edges of the X and Y step lines, in order, into a buffer
// allocated up front: dataChanged runs inside the step and must not allocate. Edges past
// the buffer's end are counted, not stored.
class EdgeRecorder final : public PortObserver {
public:
    EdgeRecorder(MonotonicCounter& clock, uint8_t stepMask, std::size_t steps)
        : clock_(clock), stepMask_(stepMask), edges_(2 * steps, 0) {}

    void dataChanged(int32_t, uint8_t value) override {
        const auto changed = static_cast<uint8_t>((value ^ level_) & stepMask_);
        level_ = value;
        if (changed == 0) return;
        const int64_t now = clock_.count();
        // Falls land on even slots, rises on odd ones; anything else breaks the pattern.
        const bool rising = (value & changed) != 0;
        if (rising != (count_ % 2 == 1)) outOfOrder_ = true;
        if (count_ < edges_.size()) {
            edges_[count_] = now;
        } else {
            ++dropped_;
        }
        ++count_;
    }

    // Forget the edges; `level` is the register as it stands now.
    void reset(uint8_t level) {
        level_ = level;
        count_ = 0;
        dropped_ = 0;
        outOfOrder_ = false;
    }

    std::size_t steps() const { return std::min(count_, edges_.size()) / 2; }
    int64_t fall(std::size_t step) const { return edges_[2 * step]; }
    int64_t rise(std::size_t step) const { return edges_[2 * step + 1]; }
    bool valid() const { return dropped_ == 0 && !outOfOrder_; }

private:
    MonotonicCounter& clock_;
    uint8_t stepMask_;
    uint8_t level_ = 0;
    std::vector<int64_t> edges_;
    std::size_t count_ = 0;
    std::size_t dropped_ = 0;
    bool outOfOrder_ = false;
};

// ---- Analysis ------------------------------------------------------------------------

struct Percentiles {
    double p50Us = 0, p99Us = 0, maxUs = 0;  // excess over the nominal phase
};

struct RunFigures {
    int64_t steps = 0;
    double elapsedNs = 0;  // first falling edge to last falling edge
    double ratio = 0;
    Percentiles low, high;
    bool valid = false;
    double gapP50Us = 0;  // short moves: excess of the high phase across a line's end
    uint64_t droppedPlots = 0;
};

Percentiles excessOf(std::vector<double>& phasesNs, double nominalNs) {
    Percentiles p;
    if (phasesNs.empty()) return p;
    const auto at = [&](double q) {
        const auto k = static_cast<std::size_t>(q * static_cast<double>(phasesNs.size() - 1));
        std::nth_element(phasesNs.begin(), phasesNs.begin() + static_cast<std::ptrdiff_t>(k),
                         phasesNs.end());
        return (phasesNs[k] - nominalNs) / 1000.0;
    };
    p.p50Us = at(0.50);
    p.p99Us = at(0.99);
    p.maxUs = (*std::max_element(phasesNs.begin(), phasesNs.end()) - nominalNs) / 1000.0;
    return p;
}

// The high phases that cross from one program line to the next (every `stepsPerMove`
// steps): their median excess over the nominal phase.
double gapP50(const EdgeRecorder& edges, int32_t delayUs, std::size_t stepsPerMove) {
    std::vector<double> gaps;
    for (std::size_t i = stepsPerMove; i < edges.steps(); i += stepsPerMove) {
        gaps.push_back(static_cast<double>(edges.fall(i) - edges.rise(i - 1)));
    }
    return excessOf(gaps, delayUs * 1000.0).p50Us;
}

RunFigures analyse(const EdgeRecorder& edges, int32_t delayUs) {
    RunFigures f;
    const std::size_t n = edges.steps();
    f.steps = static_cast<int64_t>(n);
    f.valid = edges.valid() && n >= 2;
    if (!f.valid) return f;
    const double nominalNs = delayUs * 1000.0;
    std::vector<double> low, high;
    low.reserve(n);
    high.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        low.push_back(static_cast<double>(edges.rise(i) - edges.fall(i)));
        if (i + 1 < n) high.push_back(static_cast<double>(edges.fall(i + 1) - edges.rise(i)));
    }
    f.elapsedNs = static_cast<double>(edges.fall(n - 1) - edges.fall(0));
    f.ratio = nominalNs > 0 ? static_cast<double>(n - 1) * 2.0 * nominalNs / f.elapsedNs : 0.0;
    f.low = excessOf(low, nominalNs);
    f.high = excessOf(high, nominalNs);
    return f;
}

// ---- The runs ------------------------------------------------------------------------

constexpr int kShortMoves = 1000;
constexpr int kShortMoveSteps = 100;  // 50 X and 50 Y steps a line
constexpr int64_t kDelay0Steps = 2000000;

uint8_t stepMask() {
    return static_cast<uint8_t>((1u << bitOfPin(kStepPinX)) | (1u << bitOfPin(kStepPinY)));
}

// The speeds give the half period `delayUs` at 400 pulses per mm (100000 for a delay of 0).
void wirePort(MachineState& s, int32_t delayUs) {
    s.settings.portAddress = kPortAddress;
    s.settings.axis[index(AxisId::X)] = {kStepPinX, kDirPinX, 0, kPulsesPerMm};
    s.settings.axis[index(AxisId::Y)] = {kStepPinY, kDirPinY, 0, kPulsesPerMm};
    s.settings.axis[index(AxisId::Z)] = {kStepPinZ, kDirPinZ, 0, kPulsesPerMm};
    const int32_t speed = delayUs > 0 ? 100000 * 60 / (delayUs * kPulsesPerMm) : 100000;
    s.settings.maxFeedSpeed = s.settings.maxMillingSpeed = speed;
    s.scale = 1.0f;
    deriveStepSizes(s);
    s.stepDelayUs = stepDelayFor(s.settings, speed);
}

// A 45-degree line of `steps` X/Y steps centred on the machine origin, from where the tool
// stands to the opposite end (-q, -q) <-> (+q, +q): rounds go out and back, so the crosshair
// never jumps (a jump would repaint the whole canvas in one frame).
void placeTool(MachineState& s, int64_t steps, bool atEnd) {
    const auto quarter = static_cast<int32_t>(steps / 4);
    for (AxisId axis : {AxisId::X, AxisId::Y}) {
        const int a = index(axis);
        s.position[a] = atEnd ? quarter : -quarter;
        s.start[a] = s.target[a] = static_cast<float>(s.position[a] * double{s.stepSizeMm[a]});
    }
    s.position[index(AxisId::Z)] = 0;
    s.start[index(AxisId::Z)] = s.target[index(AxisId::Z)] = 0.0f;
}

// The line that takes the tool from where placeTool left it to the other end.
std::string diagonalLine(const MachineState& s, int64_t steps, bool outward) {
    const auto quarter = static_cast<int32_t>(steps / 4);
    const double mm = (outward ? quarter : -quarter) * double{s.stepSizeMm[index(AxisId::X)]};
    return "G1 X" + formatMillimetres(mm) + " Y" + formatMillimetres(mm);
}

// 1,000 lines of 100 steps, a staircase of diagonal moves from the origin.
std::string shortMovesProgram() {
    std::string text;
    const double stepMm = 1.0 / kPulsesPerMm;
    for (int i = 1; i <= kShortMoves; ++i) {
        const std::string mm = formatMillimetres(i * (kShortMoveSteps / 2) * stepMm);
        text += "G1 X" + mm + " Y" + mm + "\r\n";
    }
    return text + "M2\r\n";
}

// The step lines stand high between steps, so every step gives a fall and a rise.
void raiseStepLines(SimulatedPort& port) {
    port.SetPortBit(kPortAddress, bitOfPin(kStepPinX));
    port.SetPortBit(kPortAddress, bitOfPin(kStepPinY));
}

// The raw edges for a closer look: one step a line, its falling and rising edge in ns.
void dumpEdges(const EdgeRecorder& edges, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return;
    for (std::size_t i = 0; i < edges.steps(); ++i) {
        std::fprintf(file, "%lld,%lld\n", static_cast<long long>(edges.fall(i)),
                     static_cast<long long>(edges.rise(i)));
    }
    std::fclose(file);
}

enum class Kind { Diagonal, ShortMoves, Delay0 };

int32_t delayOf(Kind kind, const Options& o) { return kind == Kind::Delay0 ? 0 : o.delayUs; }
int64_t stepsOf(Kind kind, const Options& o) {
    switch (kind) {
        case Kind::Diagonal:
            return o.steps;
        case Kind::ShortMoves:
            return int64_t{kShortMoves} * kShortMoveSteps;
        case Kind::Delay0:
            return kDelay0Steps;
    }
    return 0;
}

// Records the edges of whatever `motion` does on `port`, and analyses them.
template <class Motion>
RunFigures recordRun(SimulatedPort& port, EdgeRecorder& edges, Kind kind, const Options& o,
                     Motion&& motion) {
    raiseStepLines(port);
    edges.reset(port.dataRegister(kPortAddress));
    port.setObserver(&edges);
    motion();
    port.setObserver(nullptr);
    RunFigures f = analyse(edges, delayOf(kind, o));
    if (kind == Kind::ShortMoves) f.gapP50Us = gapP50(edges, o.delayUs, kShortMoveSteps);
    return f;
}

// The core alone on this thread: no display, no pump; the program through the same runner.
RunFigures runCore(Kind kind, const Options& o, const std::string& programPath, int round) {
    SimulatedPort port;
    SystemMonotonicCounter clock;
    NullStepDisplay display;
    NullEventPump pump;
    Machine machine{port, clock, display, pump};
    wirePort(machine.state, delayOf(kind, o));
    EdgeRecorder edges(clock, stepMask(), static_cast<std::size_t>(stepsOf(kind, o)) + 16);
    SimControls controls;
    ProgramRunner runner;
    RunFigures f = recordRun(port, edges, kind, o, [&] {
        if (kind == Kind::ShortMoves) {
            runner.fileName = programPath;
            runner.programFile.open(programPath);
            machine.state.lineNumber = 1;
            runProgram(machine, runner, controls);
        } else {
            placeTool(machine.state, stepsOf(kind, o), false);
            runner.entryLine = std::make_shared<const std::string>(
                diagonalLine(machine.state, stepsOf(kind, o), true));
            executeDirectEntry(machine, runner, controls);
        }
    });
    if (kind == Kind::Diagonal && !o.dumpPrefix.empty() && round == o.rounds - 1) {
        dumpEdges(edges, o.dumpPrefix + "-core.csv");
    }
    return f;
}

// ---- The window ----------------------------------------------------------------------

// Lets the event loop run for `ms` (window mapping, first paints, layout).
void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Lets the event loop run until the window has the machine back. Sleeps between events, as
// the controller's own event loop does (the timed processEvents would spin, taking a CPU).
void waitIdle(MainWindow& window) {
    while (window.motionBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The zoom as the operator sets it: the toolbar's zoom buttons, one slider step at a time.
void zoomTo(MainWindow& window, int zoom) {
    auto* slider = window.findChild<QSlider*>(QStringLiteral("滑块条2"));
    if (slider == nullptr) return;
    zoom = std::clamp(zoom, kZoomMinimum, kZoomMaximum);
    while (slider->value() > zoom) window.onToolbarButton(ToolbarButtonId::ZoomOut);
    while (slider->value() < zoom) window.onToolbarButton(ToolbarButtonId::ZoomIn);
}

// Every round runs the core version of a kind, then the window version, back to back, so
// both see the same machine load; the window stays open across rounds.
// ---- Ramped runs (the core alone) ------------------------------------------------------

// Ramps on every axis: 2000 mm/s^2 (800,000 steps/s^2 at 400 pulses per mm) from 60 mm/min.
constexpr int32_t kRampAccel = 2000;
constexpr int32_t kRampStart = 60;
constexpr int kCircleChords = 1000;  // of 0.01 mm: a circle of 10 mm around

struct RampFigures {
    double profileP99ErrorUs = 0;       // rising-edge interval beyond the planned one, p99
    int64_t minIntervalViolations = 0;  // intervals shorter than planned (less 1 us)
    int64_t replans = 0;
    double circleFeedRatio = 0;           // the check's planned time / the time the circle took
    double circleFeedRatioFullStep = 0;   // the same with full steps (microsteps 1)
    double circleFeedRatioUnderLoad = 0;  // at --microsteps, a busy thread on the other CPU
    bool valid = false;
};

void setRamps(MachineState& s, int32_t microsteps) {
    for (AxisRamp& ramp : s.settings.ramps.axis) ramp = {kRampAccel, kRampStart};
    s.settings.ramps.microstepsPerFullStep = microsteps;
}

// A thread that keeps another CPU than the caller's busy with arithmetic (no memory
// traffic to speak of) while it lives, as a compile job does; the caller stays on its own
// CPU meanwhile, so the load cannot take the circle's CPU from it. With one CPU there is no
// other: the load then shares the caller's.
class CpuLoad {
public:
    CpuLoad() {
        const int own = sched_getcpu();
        cpu_set_t mine;
        CPU_ZERO(&mine);
        if (own >= 0 && pthread_getaffinity_np(pthread_self(), sizeof saved_, &saved_) == 0) {
            CPU_SET(own, &mine);
            pinned_ = pthread_setaffinity_np(pthread_self(), sizeof mine, &mine) == 0;
        }
        thread_ = std::thread([this, own] {
            cpu_set_t others;
            CPU_ZERO(&others);
            bool any = false;
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (cpu != own && CPU_ISSET(cpu, &saved_)) {
                    CPU_SET(cpu, &others);
                    any = true;
                    break;
                }
            }
            if (any) pthread_setaffinity_np(pthread_self(), sizeof others, &others);
            volatile double x = 1.0;
            while (!stop_.load(std::memory_order_relaxed)) {
                for (int i = 0; i < 100000; ++i) x = x * 1.0000001 + 1e-9;
            }
        });
    }
    ~CpuLoad() {
        stop_.store(true);
        thread_.join();
        if (pinned_) pthread_setaffinity_np(pthread_self(), sizeof saved_, &saved_);
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

private:
    cpu_set_t saved_{};
    bool pinned_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The circle through the runner: the time the program check plans for it over the time it
// took. Adds its re-plans and violations to `figures`.
double circleFeedRatio(const Options& o, const std::string& circlePath, int32_t microsteps,
                       RampFigures& figures) {
    SimulatedPort port;
    SystemMonotonicCounter clock;
    NullStepDisplay display;
    NullEventPump pump;
    Machine machine{port, clock, display, pump};
    wirePort(machine.state, o.delayUs);
    setRamps(machine.state, microsteps);
    const MachineState startUp = machine.state;
    SimControls controls;
    ProgramRunner runner;
    runner.fileName = circlePath;
    runner.programFile.open(circlePath);
    machine.state.lineNumber = 1;
    const int64_t before = clock.count();
    runProgram(machine, runner, controls);
    const double tookUs = static_cast<double>(clock.count() - before) / 1000.0;
    figures.replans += machine.ramp.health.replans;
    figures.minIntervalViolations += machine.ramp.health.minIntervalViolations;
    const auto checked = checkProgramFile(circlePath, startUp);
    if (const auto* report = std::get_if<ProgramCheckReport>(&checked)) {
        return static_cast<double>(report->run.elapsedUs) / tookUs;
    }
    return 0.0;
}

// G1, then the circle's chords from (r, 0) round to where it started.
std::string circleProgram() {
    const double radius = kCircleChords * 0.01 / (2.0 * 3.14159265358979323846);
    std::string text = "G1\r\n";
    for (int i = 0; i <= kCircleChords; ++i) {
        const double angle = 2.0 * 3.14159265358979323846 * i / kCircleChords;
        text.append("X").append(formatMillimetres(radius * std::cos(angle)));
        text.append(" Y").append(formatMillimetres(radius * std::sin(angle))).append("\r\n");
    }
    return text + "M2\r\n";
}

RampFigures runRamped(const Options& o, const std::string& circlePath) {
    RampFigures figures;
    {
        // One diagonal move of `--steps` ticks, entered as a typed line: it starts and ends
        // at the start speed. Its planned intervals come from the same plan the loop uses.
        SimulatedPort port;
        SystemMonotonicCounter clock;
        NullStepDisplay display;
        NullEventPump pump;
        Machine machine{port, clock, display, pump};
        wirePort(machine.state, o.delayUs);
        setRamps(machine.state, o.microsteps);
        EdgeRecorder edges(clock, stepMask(), static_cast<std::size_t>(o.steps) + 16);
        LatenessLog lateness;
        lateness.counts.resize(static_cast<std::size_t>(o.steps) + 16);
        machine.ramp.latenessLog = &lateness;
        SimControls controls;
        ProgramRunner runner;
        raiseStepLines(port);
        edges.reset(port.dataRegister(kPortAddress));
        port.setObserver(&edges);
        placeTool(machine.state, o.steps, false);
        runner.entryLine =
            std::make_shared<const std::string>(diagonalLine(machine.state, o.steps, true));
        executeDirectEntry(machine, runner, controls);
        port.setObserver(nullptr);
        const int64_t half = o.steps / 2;
        // Each edge against the plan in force when it came (a stall re-plans the rest), and
        // every interval against the shortest the profile ever allows, the top rate's.
        const double f = static_cast<double>(clock.frequency());
        std::vector<double> errorsUs;
        for (std::size_t k = 0; k < lateness.size; ++k) {
            errorsUs.push_back(static_cast<double>(lateness.counts[k]) / f * 1e6);
        }
        std::sort(errorsUs.begin(), errorsUs.end());
        if (!errorsUs.empty()) figures.profileP99ErrorUs = errorsUs[errorsUs.size() * 99 / 100];
        const double topInterval = f / xyRampLimits(machine.state, half, half, o.delayUs).maxRate;
        for (std::size_t k = 1; k < edges.steps(); ++k) {
            const auto measured = static_cast<double>(edges.rise(k) - edges.rise(k - 1));
            if (measured < topInterval - f / 1e6) ++figures.minIntervalViolations;
        }
        figures.minIntervalViolations += machine.ramp.health.minIntervalViolations;
        figures.replans = machine.ramp.health.replans;
        figures.valid = edges.valid() && edges.steps() == static_cast<std::size_t>(2 * half);
    }
    // The circle against the time the check plans for it: with the drivers' microsteps,
    // with full steps, and with the microsteps while another CPU is kept busy.
    figures.circleFeedRatio = circleFeedRatio(o, circlePath, o.microsteps, figures);
    figures.circleFeedRatioFullStep = circleFeedRatio(o, circlePath, 1, figures);
    {
        const CpuLoad load;
        figures.circleFeedRatioUnderLoad = circleFeedRatio(o, circlePath, o.microsteps, figures);
    }
    return figures;
}

struct Rounds {
    std::vector<RunFigures> core, gui, coreShort, guiShort, coreFast, guiFast;
    std::vector<RampFigures> ramped;
};

// One run through the window, as the operator starts it: a line typed into the entry box
// and Enter, or Start on the opened program. The window is idle before and after.
RunFigures runGui(Application& app, SimulatedPort& port, EdgeRecorder& edges, Kind kind,
                  const Options& o, bool outward) {
    MainWindow& window = app.mainWindow();
    MachineState& s = app.machine().state;  // the window's while idle
    wirePort(s, delayOf(kind, o));
    const uint64_t droppedBefore = app.published().droppedPlots();
    RunFigures f = recordRun(port, edges, kind, o, [&] {
        if (kind == Kind::ShortMoves) {
            s.position[0] = s.position[1] = s.position[2] = 0;
            for (float& v : s.target) v = 0.0f;
            window.onToolbarButton(ToolbarButtonId::Open);  // the chooser gives the program
            window.findChild<QPushButton*>(QStringLiteral("按钮7"))->click();
        } else {
            placeTool(s, stepsOf(kind, o), !outward);
            auto* entry = window.findChild<RawLineEdit*>(QStringLiteral("编辑框2"));
            entry->setRawText(diagonalLine(s, stepsOf(kind, o), outward));
            emit entry->enterPressed();
        }
        waitIdle(window);
    });
    f.droppedPlots = app.published().droppedPlots() - droppedBefore;
    return f;
}

std::string runWithWindow(int& argc, char** argv, const Options& o, Rounds& rounds,
                          const std::string& programPath) {
    prepareQtPlatform();  // as the controller's main() does
    QApplication qt(argc, argv);
    QTemporaryDir folder;  // no CNC.ini: the port settings are set below
    SimulatedPort port;
    SystemMonotonicCounter clock;
    ApplicationOptions options;
    options.programFolder = folder.path().toStdString();
    options.port = &port;
    options.showSplash = [](QWidget*) {};
    options.realtime.cpu = o.motionCpu;
    Application app(options);
    app.start();
    MainWindow& window = app.mainWindow();
    QElapsedTimer waited;
    waited.start();
    while ((!window.startUpFinished() || window.motionBusy()) && waited.elapsed() < 10000) {
        settle(10);
    }
    window.setProgramFileChooser([programPath] { return std::optional<std::string>(programPath); });
    window.resizeClientArea(QSize(o.clientWidth, o.clientHeight));
    settle(200);
    zoomTo(window, o.zoom);
    wirePort(app.machine().state, o.delayUs);
    placeTool(app.machine().state, o.steps, false);
    window.toolpathView().plotToolPosition();  // the crosshair at the start, before timing
    settle(300);

    const std::size_t most = static_cast<std::size_t>(std::max(o.steps, kDelay0Steps)) + 16;
    EdgeRecorder edges(clock, stepMask(), most);
    // Driven from a handler inside the event loop; the window's own events run while it
    // waits for each motion to end.
    QTimer::singleShot(0, &window, [&] {
        for (int r = 0; r < o.rounds; ++r) {
            const bool outward = r % 2 == 0;
            if (o.core) rounds.ramped.push_back(runRamped(o, o.circlePath));
            if (o.core) rounds.core.push_back(runCore(Kind::Diagonal, o, programPath, r));
            rounds.gui.push_back(runGui(app, port, edges, Kind::Diagonal, o, outward));
            if (!o.dumpPrefix.empty() && r == o.rounds - 1) {
                dumpEdges(edges, o.dumpPrefix + "-gui.csv");
            }
            settle(100);  // the last frame goes out before the next run
            if (o.core) rounds.coreShort.push_back(runCore(Kind::ShortMoves, o, programPath, r));
            rounds.guiShort.push_back(runGui(app, port, edges, Kind::ShortMoves, o, true));
            settle(100);
            if (o.core) rounds.coreFast.push_back(runCore(Kind::Delay0, o, programPath, r));
            rounds.guiFast.push_back(runGui(app, port, edges, Kind::Delay0, o, outward));
            settle(100);
        }
        QCoreApplication::quit();
    });
    QApplication::exec();
    return QGuiApplication::platformName().toStdString();
}

void runCoreRounds(const Options& o, Rounds& rounds, const std::string& programPath) {
    for (int r = 0; r < o.rounds; ++r) {
        rounds.ramped.push_back(runRamped(o, o.circlePath));
        rounds.core.push_back(runCore(Kind::Diagonal, o, programPath, r));
        rounds.coreShort.push_back(runCore(Kind::ShortMoves, o, programPath, r));
        rounds.coreFast.push_back(runCore(Kind::Delay0, o, programPath, r));
    }
}

// ---- Options and output ----------------------------------------------------------------

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (value == nullptr) return false;
        ++i;
        if (arg == "--steps") {
            o.steps = std::max<int64_t>(8, std::atoll(value));
        } else if (arg == "--delay-us") {
            o.delayUs = std::max(1, std::atoi(value));
        } else if (arg == "--zoom") {
            o.zoom = std::atoi(value);
        } else if (arg == "--client") {
            if (std::sscanf(value, "%dx%d", &o.clientWidth, &o.clientHeight) != 2) return false;
        } else if (arg == "--rounds") {
            o.rounds = std::max(1, std::atoi(value));
        } else if (arg == "--motion-cpu") {
            o.motionCpu = std::atoi(value);
        } else if (arg == "--microsteps") {
            o.microsteps = std::max(1, std::atoi(value));
        } else if (arg == "--dump") {
            o.dumpPrefix = value;
        } else if (arg == "--mode") {
            const std::string mode = value;
            o.core = mode == "both" || mode == "core";
            o.gui = mode == "both" || mode == "gui";
            if (!o.core && !o.gui) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The median of `values`; 0 when there are none.
double medianOf(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// The median over the rounds of one figure; 0 without rounds.
template <class Figure>
double median(const std::vector<RunFigures>& runs, Figure figure) {
    std::vector<double> values;
    for (const RunFigures& run : runs) values.push_back(figure(run));
    return medianOf(std::move(values));
}

double maxGap(const RunFigures& f) { return std::max(f.low.maxUs, f.high.maxUs); }

double nsPerStep(const RunFigures& f) {
    return f.steps > 1 ? f.elapsedNs / static_cast<double>(f.steps - 1) : 0.0;
}

double stepsPerSecond(const RunFigures& f) {
    return f.elapsedNs > 0 ? static_cast<double>(f.steps - 1) * 1e9 / f.elapsedNs : 0.0;
}

// The window's cost per step, round by round: each round's window run against its own core
// run, so a change of machine load between rounds cancels out.
double overheadNsPerStep(const std::vector<RunFigures>& gui, const std::vector<RunFigures>& core) {
    std::vector<double> values;
    for (std::size_t r = 0; r < gui.size() && r < core.size(); ++r) {
        values.push_back(nsPerStep(gui[r]) - nsPerStep(core[r]));
    }
    return medianOf(std::move(values));
}

void printDetails(const char* prefix, const std::vector<RunFigures>& runs) {
    std::printf("  \"%sLowP50ExcessUs\": %.3f,\n", prefix,
                median(runs, [](const RunFigures& f) { return f.low.p50Us; }));
    std::printf("  \"%sLowP99ExcessUs\": %.3f,\n", prefix,
                median(runs, [](const RunFigures& f) { return f.low.p99Us; }));
    std::printf("  \"%sHighP50ExcessUs\": %.3f,\n", prefix,
                median(runs, [](const RunFigures& f) { return f.high.p50Us; }));
    std::printf("  \"%sHighP99ExcessUs\": %.3f,\n", prefix,
                median(runs, [](const RunFigures& f) { return f.high.p99Us; }));
    std::printf("  \"%sMaxGapExcessUs\": %.3f,\n", prefix, median(runs, maxGap));
    std::printf("  \"%sRatioRounds\": [", prefix);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::printf("%s%.4f", r == 0 ? "" : ", ", runs[r].ratio);
    }
    std::printf("],\n");
}

bool allValid(const std::vector<RunFigures>& runs) {
    return std::all_of(runs.begin(), runs.end(), [](const RunFigures& f) { return f.valid; });
}

// The one-minute load average, for the record: these timings depend on what else runs.
double loadAverage() {
    double load = -1.0;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) load = -1.0;
        std::fclose(file);
    }
    return load;
}

// The headline figures first (medians over the rounds; the phase figures are those of the
// window runs), the details of both kinds of run after them.
void printJson(const Options& o, const Rounds& rounds, const std::string& platform,
               double loadBefore) {
    const auto ratio = [](const RunFigures& f) { return f.ratio; };
    const auto lowP99 = [](const RunFigures& f) { return f.low.p99Us; };
    const auto highP99 = [](const RunFigures& f) { return f.high.p99Us; };
    const auto gap = [](const RunFigures& f) { return f.gapP50Us; };
    std::printf("{\n  \"nominalHz\": %.1f,\n", 1e6 / (2.0 * o.delayUs));
    std::printf("  \"coreRatio\": %.4f,\n", median(rounds.core, ratio));
    std::printf("  \"guiRatio\": %.4f,\n", median(rounds.gui, ratio));
    std::printf("  \"lowP99ExcessUs\": %.3f,\n", median(rounds.gui, lowP99));
    std::printf("  \"highP99ExcessUs\": %.3f,\n", median(rounds.gui, highP99));
    std::printf("  \"maxGapExcessUs\": %.3f,\n", median(rounds.gui, maxGap));
    std::printf("  \"guiOverheadNsPerStep\": %.1f,\n", overheadNsPerStep(rounds.gui, rounds.core));
    std::printf("  \"shortMovesCoreRatio\": %.4f,\n", median(rounds.coreShort, ratio));
    std::printf("  \"shortMovesGuiRatio\": %.4f,\n", median(rounds.guiShort, ratio));
    std::printf("  \"interMoveGapP50Us\": %.3f,\n", median(rounds.guiShort, gap));
    std::printf("  \"coreInterMoveGapP50Us\": %.3f,\n", median(rounds.coreShort, gap));
    std::printf("  \"delay0CoreStepsPerSecond\": %.0f,\n", median(rounds.coreFast, stepsPerSecond));
    std::printf("  \"delay0GuiStepsPerSecond\": %.0f,\n", median(rounds.guiFast, stepsPerSecond));
    std::printf("  \"delay0GuiDroppedPlots\": %.0f,\n",
                median(rounds.guiFast, [](const RunFigures& f) { return double(f.droppedPlots); }));
    if (!rounds.ramped.empty()) {
        std::vector<double> error, violations, replans, circle, circleFull, circleLoaded;
        for (const RampFigures& r : rounds.ramped) {
            error.push_back(r.profileP99ErrorUs);
            violations.push_back(static_cast<double>(r.minIntervalViolations));
            replans.push_back(static_cast<double>(r.replans));
            circle.push_back(r.circleFeedRatio);
            circleFull.push_back(r.circleFeedRatioFullStep);
            circleLoaded.push_back(r.circleFeedRatioUnderLoad);
        }
        // Violations: the worst round, not the median (any one is a fault).
        std::printf("  \"rampProfileP99ErrorUs\": %.3f,\n", medianOf(error));
        std::printf("  \"rampMinIntervalViolations\": %.0f,\n",
                    *std::max_element(violations.begin(), violations.end()));
        std::printf("  \"rampReplans\": %.0f,\n", medianOf(replans));
        std::printf("  \"circleFeedRatio\": %.4f,\n", medianOf(circle));
        std::printf("  \"circleFeedRatioMicrosteps1\": %.4f,\n", medianOf(circleFull));
        std::printf("  \"circleFeedRatioUnderLoad\": %.4f,\n", medianOf(circleLoaded));
        std::printf("  \"rampMicrosteps\": %d,\n", o.microsteps);
    }
    printDetails("core", rounds.core);
    printDetails("gui", rounds.gui);
    std::printf("  \"steps\": %lld,\n  \"rounds\": %d,\n", static_cast<long long>(o.steps),
                o.rounds);
    std::printf("  \"zoom\": %d,\n  \"client\": \"%dx%d\",\n", o.zoom, o.clientWidth,
                o.clientHeight);
    std::printf("  \"qtPlatform\": \"%s\",\n", platform.c_str());
    std::printf("  \"loadAverageBefore\": %.2f,\n  \"loadAverageAfter\": %.2f,\n", loadBefore,
                loadAverage());
    bool rampsValid = true;
    for (const RampFigures& r : rounds.ramped) rampsValid = rampsValid && r.valid;
    const bool valid = rampsValid && allValid(rounds.core) && allValid(rounds.gui) &&
                       allValid(rounds.coreShort) && allValid(rounds.guiShort) &&
                       allValid(rounds.coreFast) && allValid(rounds.guiFast);
    std::printf("  \"valid\": %s\n}\n", valid ? "true" : "false");
}

// A program written once into a temporary folder.
std::string writeProgram(const QTemporaryDir& folder, const char* name, const std::string& text) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QByteArray::fromStdString(text));
    return QFile::encodeName(path).toStdString();
}

std::string writeShortMovesProgram(const QTemporaryDir& folder) {
    return writeProgram(folder, "short_moves.GC", shortMovesProgram());
}

}  // namespace
}  // namespace vorlath

int main(int argc, char** argv) {
    using namespace vorlath;
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: step_timing [--steps N] [--delay-us N] [--zoom 1..150] "
                     "[--client WxH] [--rounds N] [--mode both|core|gui] [--dump PREFIX]\n"
                     "       [--microsteps N]\n");
        return 2;
    }
    const double loadBefore = loadAverage();
    QTemporaryDir folder;
    const std::string programPath = writeShortMovesProgram(folder);
    options.circlePath = writeProgram(folder, "circle.GC", circleProgram());
    Rounds rounds;
    std::string platform = "none";
    if (options.gui) {
        int qtArgc = 1;
        platform = runWithWindow(qtArgc, argv, options, rounds, programPath);
    } else {
        runCoreRounds(options, rounds, programPath);
    }
    printJson(options, rounds, platform, loadBefore);
    return 0;
}
