// Fakes for runner tests: a display and file duties that record, a port that records, a
// scripted pump and a step display with a hook.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/machine/event_pump.h"
#include "core/machine/step_display.h"
#include "core/millimetre_text.h"
#include "gcode/program_file_controls.h"
#include "gcode/run_display.h"
#include "tests/support/counting_port.h"

namespace vorlath::testing {

// What the window would show, as plain strings, with a log of what the runner wrote.
class FakeControls final : public RunDisplay, public ProgramFileControls {
public:
    std::string shownEntry;  // the last entry line shown
    std::array<std::string, 3> readouts{"0.0000", "0.0000", "0.0000"};
    std::vector<std::string> lineNumbersShown;  // every showLineNumber, in order
    int readoutWrites = 0;
    int canvasClears = 0;
    int dialogsShown = 0;
    std::optional<std::string> nextChoice;  // what the open dialog returns; nothing = cancel

    void showEntryLine(const std::shared_ptr<const std::string>& line) override {
        shownEntry = *line;
    }
    void showLineNumber(std::string_view text) override { lineNumbersShown.emplace_back(text); }
    void showReadout(AxisId axis, double mm) override {
        readouts[index(axis)] = formatMillimetres(mm);
        ++readoutWrites;
    }
    void clearCanvas() override { ++canvasClears; }
    std::optional<std::string> chooseProgramFile() override {
        ++dialogsShown;
        return nextChoice;
    }
};

// Counts every bit operation; the tests only need to know whether anything was written.
using test::CountingPort;

// Runs `onLine` at each line boundary: a handler between a run's lines.
class ScriptedPump final : public EventPump {
public:
    std::function<void()> onLine;
    void processPendingEvents() override {
        if (onLine) onLine();
    }
};

// Shows nothing; runs `onStep` in the middle of every step (between the step line's fall
// and its rise), as another thread acting while a step is under way.
class StepHookDisplay final : public StepDisplay {
public:
    std::function<void()> onStep;
    void toolAtSteps(int32_t, int32_t, int32_t) override { step(); }
    void zAtMm(double) override { step(); }
    void axisAtMm(AxisId, double) override {}

private:
    void step() {
        if (onStep) onStep();
    }
};

}  // namespace vorlath::testing
