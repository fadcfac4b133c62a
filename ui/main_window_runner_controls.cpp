// WindowRunnerControls: each call reads or writes one control of the main window.
#include "ui/main_window_runner_controls.h"

#include "ui/main_window.h"
#include "ui/main_window_raw_line_edit.h"
#include "ui/readout_panel.h"
#include "ui/toolpath_view.h"

namespace vorlath {

// The box's bytes come back unchanged, with no conversion through QString.
std::string_view WindowRunnerControls::entryText() const { return window_.entryBox_->rawText(); }

void WindowRunnerControls::setEntryText(std::string_view text) {
    window_.entryBox_->setRawText(text);
}

void WindowRunnerControls::appendEntryText(std::string_view text) {
    window_.entryBox_->appendRawText(text);
}

void WindowRunnerControls::setLineNumberText(std::string_view text) {
    window_.lineNumberBox_->setRawText(text);
}

std::string_view WindowRunnerControls::fileNameText() const {
    return window_.fileNameBox_->rawText();
}

void WindowRunnerControls::setFileNameText(std::string_view text) {
    window_.fileNameBox_->setRawText(text);
}

void WindowRunnerControls::showReadout(AxisId axis, double mm) {
    window_.readouts_->setValue(axis, mm);
}

void WindowRunnerControls::clearCanvas() { window_.view_->clear(); }

// While a caller has put its own chooser in chooseFile_, that chooser answers instead of the file
// dialog. The import path does this to open the file it has just written.
std::optional<std::string> WindowRunnerControls::chooseProgramFile() {
    return window_.chooseFile_ ? window_.chooseFile_() : window_.showProgramFileDialog();
}

}  // namespace vorlath
