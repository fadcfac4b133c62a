// The main-window controls the program runner and direct entry read and write.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/machine_state.h"

namespace vorlath {

// The runner's view of the main window. The window implements it over its widgets; tests
// and vorlath-sim implement it over plain strings. All calls come from the window thread.
//
// Texts are byte strings. Program lines are passed on exactly as read from the file (the
// system's 8-bit encoding; G-code words are ASCII); texts the operator typed come back as
// UTF-8. Every getter must return exactly what the last setter/append left, byte for byte,
// including "\r" and "\n": the interpreter reads the entry box's words back through
// entryText(), and the line ends on the word "\r\n".
class RunnerControls {
public:
    virtual ~RunnerControls() = default;

    // entryBox (编辑框2, "当前行："): the line the interpreter reads. The view stays valid
    // until the next setter or append; a program line may be megabytes long, so the text
    // is read in place, never copied.
    virtual std::string_view entryText() const = 0;
    virtual void setEntryText(std::string_view text) = 0;
    virtual void appendEntryText(std::string_view text) = 0;  // adds at the end of the text
    // Replaces the text with `line` followed by `ending` (the runner's setEntryText("") and
    // append of the line with its ending), without a temporary copy of the line. Controls
    // that publish each change override it to publish the whole text once.
    virtual void replaceEntryText(std::string_view line, std::string_view ending) {
        setEntryText(line);
        appendEntryText(ending);
    }

    // lineNumberBox (编辑框1, "行数："): decimal number of the line being run.
    virtual void setLineNumberText(std::string_view text) = 0;

    // fileNameBox (编辑框7, "文件："): full path of the open program; empty means none.
    virtual std::string_view fileNameText() const = 0;
    virtual void setFileNameText(std::string_view text) = 0;

    // xReadout/yReadout/zReadout (标签11/12/13): a value in millimetres, which the readout
    // shows with four decimals ("12.5000").
    virtual void showReadout(AxisId axis, double mm) = 0;

    // ToolpathView::clear(): empties the tool-path canvas.
    virtual void clearCanvas() = 0;

    // Shows the open-file dialog (modal; caption, filter "*.GC" and look are the window's
    // business) and returns the chosen full path, or nothing when the operator cancels.
    virtual std::optional<std::string> chooseProgramFile() = 0;
};

}  // namespace vorlath
