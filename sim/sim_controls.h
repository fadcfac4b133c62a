// The main window as vorlath-sim sees it: the runner's controls and the step display as
// plain texts.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/step_display.h"
#include "gcode/runner_controls.h"

namespace vorlath {

// The readouts are shared: the step routine writes machine positions during moves, the
// runner the targets after each program line, as in the window.
class SimControls final : public RunnerControls, public StepDisplay {
public:
    std::string entry;
    std::string fileName;
    std::array<double, 3> readoutsMm{};        // formatted once, for the report
    std::optional<std::string> programToOpen;  // what the open dialog "chooses"

    std::string_view entryText() const override { return entry; }
    void setEntryText(std::string_view text) override { entry = text; }
    void appendEntryText(std::string_view text) override { entry.append(text); }
    void replaceEntryText(std::string_view line, std::string_view ending) override {
        entry.reserve(line.size() + ending.size());  // one allocation for a line of any length
        entry.assign(line).append(ending);
    }
    void setLineNumberText(std::string_view) override {}
    std::string_view fileNameText() const override { return fileName; }
    void setFileNameText(std::string_view text) override { fileName = text; }

    void clearCanvas() override {}
    std::optional<std::string> chooseProgramFile() override { return programToOpen; }

    void plotToolPosition(int32_t, int32_t, int32_t) override {}
    void setSlider(double) override {}
    void showReadout(AxisId axis, double mm) override { readoutsMm[index(axis)] = mm; }
    void moveSprite(double) override {}
};

}  // namespace vorlath
