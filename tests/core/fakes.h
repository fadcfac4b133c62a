// Fakes of the core's seams that write every call into one shared log, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/machine/machine.h"
#include "core/machine/start_up_reset.h"
#include "core/millimetre_text.h"
#include "tests/support/sample_settings.h"

namespace vorlath::testing {

using Log = std::vector<std::string>;

// Records "set P B", "clr P B", "not P B" for every bit write.
class RecordingPort final : public ParallelPortBits {
public:
    explicit RecordingPort(Log& log) : log_(log) {}
    void SetPortBit(int32_t port, int32_t bit) override { add("set", port, bit); }
    void ClrPortBit(int32_t port, int32_t bit) override { add("clr", port, bit); }
    void NotPortBit(int32_t port, int32_t bit) override { add("not", port, bit); }
    uint8_t ReadInputPins(int32_t) override { return inputLevels; }
    uint8_t inputLevels = 0;  // what every read of the inputs gives (nothing is logged)

private:
    void add(const char* op, int32_t port, int32_t bit) {
        log_.push_back(std::string(op) + " " + std::to_string(port) + " " + std::to_string(bit));
    }
    Log& log_;
};

// One tick per microsecond. A wait jumps to its target and logs "wait N" (N in us), so
// the log shows each delay; reads are counted.
class FakeCounter final : public MonotonicCounter {
public:
    explicit FakeCounter(Log* log = nullptr) : log_(log) {}
    int64_t frequency() override {
        ++frequencyReads;
        return 1000000;
    }
    int64_t count() override {
        ++countReads;
        return now;
    }
    void spinUntil(int64_t target) override {
        if (log_ != nullptr) log_->push_back("wait " + std::to_string(target - now));
        if (target > now) now = target;
    }
    int64_t now = 0;
    int frequencyReads = 0;
    int countReads = 0;

private:
    Log* log_;
};

// Logs "plot x,y", "z Z", "readout A text". `nested`, when set, runs once in the middle of
// the next step (at its toolAtSteps or zAtMm call, between the step line's fall
// and its rise): what another thread may do while a step is under way, e.g. raise a flag.
class RecordingDisplay final : public StepDisplay {
public:
    RecordingDisplay(Log& log, const MachineState* state = nullptr) : log_(log), state_(state) {}
    void attach(const MachineState& state) { state_ = &state; }
    void toolAtSteps(int32_t x, int32_t y, int32_t) override {
        log_.push_back(state_ ? "plot " + std::to_string(x) + "," + std::to_string(y) : "plot");
        runNested();
    }
    void zAtMm(double zMm) override {
        log_.push_back("z " + std::to_string(zMm));
        runNested();
    }
    // The value as the readout's text shows it.
    void axisAtMm(AxisId axis, double mm) override {
        log_.push_back(std::string("readout ") + "XYZ"[index(axis)] + " " + formatMillimetres(mm));
    }
    std::function<void()> nested;

private:
    void runNested() {
        if (!nested) return;
        auto handler = std::move(nested);  // runs once
        nested = nullptr;
        handler();
    }
    Log& log_;
    const MachineState* state_;
};

// Logs "pump line" at each line boundary and runs `nested` (if set) there, once.
class FakePump final : public EventPump {
public:
    explicit FakePump(Log* log = nullptr) : log_(log) {}
    void processPendingEvents() override {
        if (log_ != nullptr) log_->push_back("pump line");
        if (nested) {
            auto handler = std::move(nested);  // runs once
            nested = nullptr;
            handler();
        }
    }
    std::function<void()> nested;

private:
    Log* log_;
};

// A machine on fakes, wired like the default sample settings: port 888, X pins 2/3,
// Y 4/5, Z 6/7, 400 pulses per mm, step sizes derived, scale 1, delay 25 us.
struct FakeMachine {
    Log log;
    RecordingPort port{log};
    FakeCounter counter{&log};
    RecordingDisplay display{log};
    FakePump pump{&log};
    Machine machine{port, counter, display, pump};

    FakeMachine() {
        display.attach(machine.state);
        machine.state.settings = test::sampleSettings();
        machine.state.scale = 1.0f;
        machine.state.stepDelayUs = 25;
        deriveStepSizes(machine.state);
    }

    // The axes of the steps made, in order, from the log: "X+", "Y-", ...
    std::vector<std::string> stepOrder() const;
};

inline std::vector<std::string> FakeMachine::stepOrder() const {
    // Each step logs exactly one readout, after its rising edge; the direction is told by
    // the position change between readouts.
    std::vector<std::string> steps;
    double last[3] = {0, 0, 0};
    for (const std::string& entry : log) {
        if (entry.rfind("readout ", 0) != 0) continue;
        const int a = entry[8] - 'X';
        const double value = std::stod(entry.substr(10));
        steps.push_back(std::string(1, entry[8]) + (value > last[a] ? "+" : "-"));
        last[a] = value;
    }
    return steps;
}

}  // namespace vorlath::testing
