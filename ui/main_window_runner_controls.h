// The runner's view of the main window, over the window's boxes, readouts and canvas.
#pragma once

#include "gcode/runner_controls.h"

namespace vorlath {

class MainWindow;

// Texts go through the raw boxes and the readout model unchanged, byte for byte. The
// readouts are written into their model only; the window repaints them per frame.
class WindowRunnerControls final : public RunnerControls {
public:
    explicit WindowRunnerControls(MainWindow& window) : window_(window) {}

    std::string_view entryText() const override;
    void setEntryText(std::string_view text) override;
    void appendEntryText(std::string_view text) override;
    void setLineNumberText(std::string_view text) override;
    std::string_view fileNameText() const override;
    void setFileNameText(std::string_view text) override;
    void showReadout(AxisId axis, double mm) override;
    void clearCanvas() override;
    std::optional<std::string> chooseProgramFile() override;

private:
    MainWindow& window_;
};

}  // namespace vorlath
