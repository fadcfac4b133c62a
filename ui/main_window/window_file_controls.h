// The window's duties when the runner opens a program: the file dialog and the canvas.
#pragma once

#include "gcode/program_file_controls.h"

namespace vorlath {

class MainWindow;

class WindowFileControls final : public ProgramFileControls {
public:
    explicit WindowFileControls(MainWindow& window) : window_(window) {}

    std::optional<std::string> chooseProgramFile() override;
    void clearCanvas() override;

private:
    MainWindow& window_;
};

}  // namespace vorlath
