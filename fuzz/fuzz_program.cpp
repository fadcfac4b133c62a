// The program handling of vorlath-sim over arbitrary program files, with a small CNC.ini.
//
// Input layout (FuzzedDataProvider): the last bytes pick the settings file, the scale text
// and how many times Start is pressed; the rest is the program file's bytes.
//
// Each input runs twice. First through the runner itself, on a machine set up the way the
// controller's start-up does it, with a step budget (a legal move of a billion steps must
// not stall the fuzzer) and a check after every program line: the machine stands exactly
// where the program's coordinates put it (X/Y at the steps of the target, Z at the sum of
// its moves), and a refused line moved nothing. After every Start the run has ended with
// stopRequested cleared and lineNumber inside the program; where the pins are sound, the
// step lines saw exactly the steps the coordinates asked for. Then, when the run fitted
// the budget, through vorlath-sim's own entry point (runDry), whose report must agree
// with the first run field by field.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "core/machine/move.h"
#include "core/machine/start_up_reset.h"
#include "core/machine/step_output.h"
#include "core/numbers.h"
#include "fuzz/fuzz_settings.h"
#include "fuzz/fuzz_support.h"
#include "gcode/program_runner.h"
#include "settings/settings_file.h"
#include "sim/dry_run.h"
#include "sim/sim_controls.h"

namespace {

using namespace vorlath;

constexpr int64_t kStepBudget = 5000;

// One folder with a CNC.ini per row of the settings table, written once per process.
const std::string& settingsFolder(std::size_t row) {
    static const std::array<std::string, 7> folders = [] {
        std::array<std::string, 7> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = fuzz::scratchFolder() + "/settings" + std::to_string(i);
            std::filesystem::create_directory(made[i]);
            SettingsFile file;
            file.programFolder = made[i];
            PortSettings ignored;
            loadPortSettings(file, ignored);  // sets the path the writer uses
            savePortSettings(file, fuzz::settingsTable()[i]);
        }
        return made;
    }();
    return folders[row % folders.size()];
}

// The data register at one address, counting rising edges per bit: what step drivers see.
class EdgePort final : public ParallelPortBits {
public:
    explicit EdgePort(int32_t address) : address_(address) {}
    std::array<int64_t, 8> rising{};

    void SetPortBit(int32_t port, int32_t bit) override { write(port, bit, Op::Set); }
    void ClrPortBit(int32_t port, int32_t bit) override { write(port, bit, Op::Clr); }
    void NotPortBit(int32_t port, int32_t bit) override { write(port, bit, Op::Not); }
    uint8_t ReadInputPins(int32_t) override { return 0; }

private:
    enum class Op { Set, Clr, Not };
    void write(int32_t port, int32_t bit, Op op) {
        if (!isWritablePortBit(port, bit) || port != address_) return;
        const bool before = (level_ >> bit) & 1u;
        const bool after = op == Op::Set ? true : op == Op::Clr ? false : !before;
        if (after && !before) ++rising[static_cast<std::size_t>(bit)];
        level_ = after ? (level_ | (1u << bit)) : (level_ & ~(1u << bit));
    }
    int32_t address_;
    unsigned level_ = 0;
};

// Checks the machine after every program line (the display above counts the steps).
class CheckingPump final : public EventPump {
public:
    Machine* machine = nullptr;
    std::array<int64_t, 3> askedSteps{};  // sum of |steps| the lines asked for, per axis
    int32_t lastPosition[kAxisCount]{};

    void processPendingEvents() override {
        if (machine->flags.abortRequested) return;  // a cut move proves nothing
        checkLine(machine->state);
        for (int a = 0; a < kAxisCount; ++a) lastPosition[a] = machine->state.position[a];
    }

private:
    void checkLine(const MachineState& s) {
        const double scale = s.scale;
        int64_t x = 0, y = 0, z = 0;
        if (!millimetresToSteps(double{s.target[0]} * scale, s.stepSizeMm[0], x) ||
            !millimetresToSteps(double{s.target[1]} * scale, s.stepSizeMm[1], y)) {
            // No step count for the target (an infinite scale): the move was refused, and
            // nothing may have moved.
            for (int a = 0; a < kAxisCount; ++a) FUZZ_CHECK(s.position[a] == lastPosition[a]);
            return;
        }
        FUZZ_CHECK(s.position[0] == x);
        FUZZ_CHECK(s.position[1] == y);
        FUZZ_CHECK(millimetresToSteps(s.target[2], s.stepSizeMm[2], z));
        FUZZ_CHECK(s.position[2] == z);
        askedSteps[0] += std::llabs(x - lastPosition[0]);
        askedSteps[1] += std::llabs(y - lastPosition[1]);
        askedSteps[2] += std::llabs(z - lastPosition[2]);
    }
};

bool sameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// True when every step and direction pin is a data line and no two share one.
bool pinsAreSound(const PortSettings& p) {
    unsigned used = 0;
    for (const AxisSettings& axis : p.axis) {
        for (int32_t pin : {axis.stepPin, axis.dirPin}) {
            if (pin < 2 || pin > 9 || (used & (1u << pin))) return false;
            used |= 1u << pin;
        }
    }
    return p.portAddress != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const uint8_t settingsRow = provider.ConsumeIntegral<uint8_t>();
    const char* scaleText = fuzz::pickScaleText(provider.ConsumeIntegral<uint8_t>());
    const int starts = provider.ConsumeIntegralInRange<int>(1, 3);
    const std::string program = provider.ConsumeRemainingBytesAsString();

    // Start-up: the settings, then the controller's reset with the scale box's value.
    SettingsFile settingsFile;
    settingsFile.programFolder = settingsFolder(settingsRow);
    PortSettings settings;
    FUZZ_CHECK(loadPortSettings(settingsFile, settings));
    EdgePort port(settings.portAddress);
    VirtualCounter counter;
    fuzz::BudgetDisplay display(kStepBudget);
    CheckingPump pump;
    Machine machine{port, counter, display, pump};
    display.attach(machine);
    pump.machine = &machine;
    MachineState& s = machine.state;
    s.settings = settings;
    resetForStartUp(s, toStoredFloat(toNumber(scaleText)));

    // vorlath-sim's controls as the runner's; the steps go to the display above.
    SimControls controls;
    const std::string programPath = fuzz::scratchFolder() + "/program.GC";
    controls.programToOpen = programPath;
    fuzz::writeWholeFile(programPath, program);
    ProgramRunner runner;
    FUZZ_CHECK(openProgramFile(machine, runner, controls) == OpenResult::Opened);

    int64_t linesRun = 0;
    for (int i = 0; i < starts; ++i) {
        const RunReport report = runProgram(machine, runner, controls);
        linesRun += report.linesRun;
        if (machine.flags.abortRequested) return 0;  // over the budget: nothing more to compare
        FUZZ_CHECK(s.stopRequested == 0);
        FUZZ_CHECK(s.lineNumber >= 1 && s.lineNumber <= runner.programLines.count() + 1);
    }
    if (pinsAreSound(s.settings)) {
        for (int a = 0; a < kAxisCount; ++a) {
            FUZZ_CHECK(port.rising[static_cast<std::size_t>(s.settings.axis[a].stepPin - 2)] ==
                       pump.askedSteps[static_cast<std::size_t>(a)]);
        }
    }

    // The same through vorlath-sim's entry point.
    SimOptions options;
    options.settingsPath = settingsFile.settingsPath;
    options.scaleText = scaleText;
    options.starts = starts;
    options.programPath = programPath;
    const auto result = runDry(options, fuzz::scratchFolder());
    FUZZ_CHECK(std::holds_alternative<DryRunReport>(result));
    const DryRunReport& sim = std::get<DryRunReport>(result);
    FUZZ_CHECK(sim.linesRun == linesRun);
    FUZZ_CHECK(sim.lineNumber == s.lineNumber && sim.stopRequested == s.stopRequested);
    FUZZ_CHECK(sim.stepDelayUs == s.stepDelayUs);
    FUZZ_CHECK(sim.elapsedUs == counter.count());
    for (int a = 0; a < kAxisCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        FUZZ_CHECK(sim.position[i] == s.position[a]);
        FUZZ_CHECK(sameFloat(sim.target[i], s.target[a]));
        const int32_t bit = bitOfPin(s.settings.axis[a].stepPin);
        FUZZ_CHECK(sim.steps[i] ==
                   (bit >= 0 && bit <= 7 ? port.rising[static_cast<std::size_t>(bit)] : 0));
    }
    return 0;
}
