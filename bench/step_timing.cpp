// Step timing harness: how close a long X/Y move comes to its nominal step rate, first with
// the core alone (no display, no event pump), then with the real main window on screen.
//
// Runs one diagonal move of `--steps` X/Y steps (default 100,000) at a half period of
// `--delay-us` (default 25 us, 20 kHz) through executeMove and the real stepAxis, on a
// simulated port whose observer stamps every edge of the X and Y step lines with the
// system's monotonic clock. From the edges:
//   ratio      nominal time of the steps / time they took (falling edge of the first step
//              to falling edge of the last)
//   low phase  falling edge to rising edge of one step: the delay plus the plot
//   high phase rising edge to the next step's falling edge: the delay, the readout, the
//              event dispatch and the direction write
// The window run goes through the application object as the controller builds it (main
// window, readouts, tool-path view, Z indicator, Qt event pump), started from a handler
// inside the event loop. Each of `--rounds` rounds (default 3) runs the core move and then
// the window move; every figure is the median over the rounds. Prints one JSON object on
// stdout. Runs under whatever QT_QPA_PLATFORM is set (offscreen, xcb on Xvfb or a desktop).
//
// Other options: --zoom N (zoom slider 1..150, default 1, so that the whole path stays on
// the canvas), --client WxH (client area, default 1000x720), --pump-us N (the event pump's
// least interval between dispatches inside a move; default the controller's), --mode
// both|core|gui (one kind of run alone, for profiling), --dump PREFIX (the edges of the last
// round as PREFIX-core.csv and PREFIX-gui.csv, one step a line: fall ns, rise ns).
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "core/move.h"
#include "core/step_output.h"
#include "platform/monotonic_clock.h"
#include "platform/qt_event_pump.h"
#include "platform/simulated_port.h"
#include "ui/main_window.h"
#include "ui/toolpath_view.h"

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
    int pumpUs = static_cast<int>(QtEventPump::kDefaultStepInterval.count());
    int rounds = 3;
    bool core = true;
    bool gui = true;
    std::string dumpPrefix;  // --dump PREFIX: PREFIX-core.csv, PREFIX-gui.csv (fall, rise ns)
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
    int64_t dispatches = 0;
    int64_t dispatchNs = 0;  // wall time inside the event pump's dispatches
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
    f.ratio = static_cast<double>(n - 1) * 2.0 * nominalNs / f.elapsedNs;
    f.low = excessOf(low, nominalNs);
    f.high = excessOf(high, nominalNs);
    return f;
}

// ---- The move ------------------------------------------------------------------------

uint8_t stepMask() {
    return static_cast<uint8_t>((1u << bitOfPin(kStepPinX)) | (1u << bitOfPin(kStepPinY)));
}

void wirePort(MachineState& s) {
    s.settings.portAddress = kPortAddress;
    s.settings.axis[index(AxisId::X)] = {kStepPinX, kDirPinX, 0, kPulsesPerMm};
    s.settings.axis[index(AxisId::Y)] = {kStepPinY, kDirPinY, 0, kPulsesPerMm};
    s.settings.axis[index(AxisId::Z)] = {kStepPinZ, kDirPinZ, 0, kPulsesPerMm};
    s.scale = 1.0f;
    deriveStepSizes(s);
}

// A 45-degree line through the machine origin, half its steps on each axis, between
// (-steps/4, -steps/4) and (+steps/4, +steps/4), centred on the canvas's origin: outward
// (up and right) or back. The window's rounds go out and back from where the tool stands,
// so the crosshair never jumps (a jump would repaint the whole canvas in one frame).
void placeTool(MachineState& s, const Options& o, bool atEnd) {
    const int32_t quarter = static_cast<int32_t>(o.steps / 4);
    s.position[index(AxisId::X)] = s.position[index(AxisId::Y)] = atEnd ? quarter : -quarter;
    s.position[index(AxisId::Z)] = 0;
}

void planDiagonal(MachineState& s, const Options& o, bool outward) {
    const int32_t quarter = static_cast<int32_t>(o.steps / 4);
    for (AxisId axis : {AxisId::X, AxisId::Y}) {
        const int a = index(axis);
        const double stepMm = s.stepSize[a];
        s.start[a] = static_cast<float>((outward ? -quarter : quarter) * stepMm);
        s.target[a] = static_cast<float>((outward ? quarter : -quarter) * stepMm);
    }
    s.start[index(AxisId::Z)] = s.target[index(AxisId::Z)] = 0.0f;
    s.stepDelayUs = o.delayUs;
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

RunFigures runMove(Machine& machine, SimulatedPort& port, EdgeRecorder& edges, const Options& o,
                   bool outward, const char* mode) {
    planDiagonal(machine.state, o, outward);
    raiseStepLines(port);
    edges.reset(port.dataRegister(kPortAddress));
    port.setObserver(&edges);
    executeMove(machine);
    port.setObserver(nullptr);
    if (!o.dumpPrefix.empty()) dumpEdges(edges, o.dumpPrefix + "-" + mode + ".csv");
    return analyse(edges, o.delayUs);
}

RunFigures runCore(const Options& o) {
    SimulatedPort port;
    SystemMonotonicCounter clock;
    NullStepDisplay display;
    NullEventPump pump;
    Machine machine{port, clock, display, pump};
    wirePort(machine.state);
    EdgeRecorder edges(clock, stepMask(), static_cast<std::size_t>(o.steps) + 16);
    placeTool(machine.state, o, false);
    return runMove(machine, port, edges, o, true, "core");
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

// The zoom as the operator sets it: the toolbar's zoom buttons, one slider step at a time.
void zoomTo(MainWindow& window, int zoom) {
    auto* slider = window.findChild<QSlider*>(QStringLiteral("滑块条2"));
    if (slider == nullptr) return;
    zoom = std::clamp(zoom, kZoomMinimum, kZoomMaximum);
    while (slider->value() > zoom) window.onToolbarButton(4);
    while (slider->value() < zoom) window.onToolbarButton(3);
}

// Every round runs the core move, then the window move, back to back, so both see the same
// machine load; the window stays open across rounds.
struct Rounds {
    std::vector<RunFigures> core, gui;
};

void runCoreRounds(const Options& o, Rounds& rounds) {
    for (int r = 0; r < o.rounds; ++r) rounds.core.push_back(runCore(o));
}

std::string runWithWindow(int& argc, char** argv, const Options& o, Rounds& rounds) {
    prepareQtPlatform();  // as the controller's main() does
    QApplication qt(argc, argv);
    QTemporaryDir folder;  // no CNC.ini: the port settings are set below
    SimulatedPort port;
    SystemMonotonicCounter clock;
    ApplicationOptions options;
    options.programFolder = folder.path().toStdString();
    options.port = &port;
    options.showSplash = [](QWidget*) {};
    options.pumpStepInterval = std::chrono::microseconds(o.pumpUs);
    Application app(options);
    app.start();
    QElapsedTimer waited;
    waited.start();
    while (!app.mainWindow().startUpFinished() && waited.elapsed() < 10000) settle(10);

    MainWindow& window = app.mainWindow();
    window.resizeClientArea(QSize(o.clientWidth, o.clientHeight));
    settle(200);
    zoomTo(window, o.zoom);
    Machine& machine = app.machine();
    wirePort(machine.state);
    placeTool(machine.state, o, false);
    window.toolpathView().plotToolPosition();  // the crosshair at the start, before timing
    settle(300);

    EdgeRecorder edges(clock, stepMask(), static_cast<std::size_t>(o.steps) + 16);
    auto* pump = dynamic_cast<QtEventPump*>(&machine.pump);
    // Started from a handler inside the event loop, as a button's click would start it.
    QTimer::singleShot(0, &window, [&] {
        for (int r = 0; r < o.rounds; ++r) {
            if (o.core) rounds.core.push_back(runCore(o));
            const int64_t before = pump != nullptr ? pump->dispatchCount() : 0;
            const int64_t nsBefore = pump != nullptr ? pump->dispatchNanoseconds() : 0;
            rounds.gui.push_back(runMove(machine, port, edges, o, r % 2 == 0, "gui"));
            rounds.gui.back().dispatches = pump != nullptr ? pump->dispatchCount() - before : 0;
            rounds.gui.back().dispatchNs =
                pump != nullptr ? pump->dispatchNanoseconds() - nsBefore : 0;
            settle(100);  // the last frame goes out before the next round
        }
        QCoreApplication::quit();
    });
    QApplication::exec();
    return QGuiApplication::platformName().toStdString();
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
            o.delayUs = std::max(0, std::atoi(value));
        } else if (arg == "--zoom") {
            o.zoom = std::atoi(value);
        } else if (arg == "--client") {
            if (std::sscanf(value, "%dx%d", &o.clientWidth, &o.clientHeight) != 2) return false;
        } else if (arg == "--pump-us") {
            o.pumpUs = std::max(0, std::atoi(value));
        } else if (arg == "--rounds") {
            o.rounds = std::max(1, std::atoi(value));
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

// The window's cost per step, round by round: each round's window run against its own core
// run, so a change of machine load between rounds cancels out.
double overheadNsPerStep(const Rounds& rounds) {
    std::vector<double> values;
    for (std::size_t r = 0; r < rounds.gui.size() && r < rounds.core.size(); ++r) {
        values.push_back(nsPerStep(rounds.gui[r]) - nsPerStep(rounds.core[r]));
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
    std::printf("{\n  \"nominalHz\": %.1f,\n", o.delayUs > 0 ? 1e6 / (2.0 * o.delayUs) : 0.0);
    std::printf("  \"coreRatio\": %.4f,\n", median(rounds.core, ratio));
    std::printf("  \"guiRatio\": %.4f,\n", median(rounds.gui, ratio));
    std::printf("  \"lowP99ExcessUs\": %.3f,\n", median(rounds.gui, lowP99));
    std::printf("  \"highP99ExcessUs\": %.3f,\n", median(rounds.gui, highP99));
    std::printf("  \"maxGapExcessUs\": %.3f,\n", median(rounds.gui, maxGap));
    std::printf("  \"guiOverheadNsPerStep\": %.1f,\n", overheadNsPerStep(rounds));
    printDetails("core", rounds.core);
    printDetails("gui", rounds.gui);
    std::printf("  \"guiDispatchesPerSecond\": %.0f,\n",
                median(rounds.gui, [](const RunFigures& f) {
                    return f.elapsedNs > 0 ? f.dispatches * 1e9 / f.elapsedNs : 0.0;
                }));
    // The window's cost split: event dispatch (frames, timers, idle polls) per step; the
    // rest of guiOverheadNsPerStep is the display calls inside stepAxis (and host noise).
    std::printf("  \"guiDispatchNsPerStep\": %.1f,\n",
                median(rounds.gui, [](const RunFigures& f) {
                    return f.steps > 0 ? static_cast<double>(f.dispatchNs) /
                                             static_cast<double>(f.steps)
                                       : 0.0;
                }));
    std::printf("  \"steps\": %lld,\n  \"rounds\": %d,\n  \"pumpIntervalUs\": %d,\n",
                static_cast<long long>(o.steps), o.rounds, o.pumpUs);
    std::printf("  \"zoom\": %d,\n  \"client\": \"%dx%d\",\n", o.zoom, o.clientWidth,
                o.clientHeight);
    std::printf("  \"qtPlatform\": \"%s\",\n", platform.c_str());
    std::printf("  \"loadAverageBefore\": %.2f,\n  \"loadAverageAfter\": %.2f,\n", loadBefore,
                loadAverage());
    std::printf("  \"valid\": %s\n}\n",
                allValid(rounds.core) && allValid(rounds.gui) ? "true" : "false");
}

}  // namespace
}  // namespace vorlath

int main(int argc, char** argv) {
    using namespace vorlath;
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: step_timing [--steps N] [--delay-us N] [--zoom 1..150] "
                     "[--client WxH] [--pump-us N] [--rounds N] [--mode both|core|gui] "
                     "[--dump PREFIX]\n");
        return 2;
    }
    const double loadBefore = loadAverage();
    Rounds rounds;
    std::string platform = "none";
    if (options.gui) {
        int qtArgc = 1;
        platform = runWithWindow(qtArgc, argv, options, rounds);
    } else {
        runCoreRounds(options, rounds);
    }
    printJson(options, rounds, platform, loadBefore);
    return 0;
}
