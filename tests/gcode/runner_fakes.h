// Fakes for runner tests: controls over strings, a port that records, a scripted pump.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/event_pump.h"
#include "core/millimetre_text.h"
#include "gcode/runner_controls.h"
#include "tests/support/counting_port.h"

namespace vorlath::testing {

// The main window's controls as plain strings, with a log of what the runner wrote.
class FakeControls final : public RunnerControls {
public:
    std::string entry;
    std::string fileName;
    std::array<std::string, 3> readouts{"0.0000", "0.0000", "0.0000"};
    std::vector<std::string> lineNumbersShown;  // every setLineNumberText, in order
    int readoutWrites = 0;
    int canvasClears = 0;
    int dialogsShown = 0;
    std::optional<std::string> nextChoice;  // what the open dialog returns; nothing = cancel

    std::string_view entryText() const override { return entry; }
    void setEntryText(std::string_view text) override { entry = text; }
    void appendEntryText(std::string_view text) override { entry.append(text); }
    void setLineNumberText(std::string_view text) override { lineNumbersShown.emplace_back(text); }
    std::string_view fileNameText() const override { return fileName; }
    void setFileNameText(std::string_view text) override { fileName = text; }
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

// Runs `onStep` / `onLine` at each dispatch: handlers nested inside a run.
class ScriptedPump final : public EventPump {
public:
    std::function<void()> onStep;
    std::function<void()> onLine;
    void processPendingEvents(PumpSite site) override {
        const auto& handler = site == PumpSite::Step ? onStep : onLine;
        if (handler) handler();
    }
};

}  // namespace vorlath::testing
