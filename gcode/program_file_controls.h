// The window's duties when a program file is opened: the file dialog and the canvas.
#pragma once

#include <optional>
#include <string>

namespace vorlath {

// Called on the window thread, by openProgramFile only.
class ProgramFileControls {
public:
    virtual ~ProgramFileControls() = default;

    // Shows the open-file dialog (modal; caption, filter "*.GC" and look are the window's
    // business) and returns the chosen full path as file-system bytes, or nothing when the
    // operator cancels.
    virtual std::optional<std::string> chooseProgramFile() = 0;

    // ToolpathView::clear(): empties the tool-path canvas for the new program.
    virtual void clearCanvas() = 0;
};

}  // namespace vorlath
