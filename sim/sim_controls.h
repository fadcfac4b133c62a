// The main window as vorlath-sim sees it: the run display, the file duties and the step
// display, keeping only what the report needs.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/machine/step_display.h"
#include "gcode/program_file_controls.h"
#include "gcode/run_display.h"

namespace vorlath {

// The readouts are shared: the step routine writes machine positions during moves, the
// runner the targets after each program line, as in the window.
class SimControls final : public RunDisplay, public ProgramFileControls, public StepDisplay {
public:
    std::array<double, 3> readoutsMm{};        // formatted once, for the report
    std::optional<std::string> programToOpen;  // what the open dialog "chooses"

    void showEntryLine(const std::shared_ptr<const std::string>&) override {}
    void showLineNumber(std::string_view) override {}
    void showReadout(AxisId axis, double mm) override { readoutsMm[index(axis)] = mm; }

    std::optional<std::string> chooseProgramFile() override { return programToOpen; }
    void clearCanvas() override {}

    void toolAtSteps(int32_t, int32_t, int32_t) override {}
    void zAtMm(double) override {}
    void axisAtMm(AxisId axis, double mm) override { readoutsMm[index(axis)] = mm; }
};

}  // namespace vorlath
