// WindowFileControls: the open-file dialog (or the tests' chooser) and the tool-path canvas.
#include "ui/main_window/window_file_controls.h"

#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_form.h"
#include "ui/view/toolpath_view.h"

namespace vorlath {

void WindowFileControls::clearCanvas() { window_.form_->view->clear(); }

std::optional<std::string> WindowFileControls::chooseProgramFile() {
    return window_.chooseFile_ ? window_.chooseFile_() : window_.showProgramFileDialog();
}

}  // namespace vorlath
