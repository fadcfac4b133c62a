// WindowFileControls: the open-file dialog (or the tests' chooser) and the tool-path canvas.
#include "ui/window_file_controls.h"

#include "ui/main_window.h"
#include "ui/main_window_form.h"
#include "ui/toolpath_view.h"

namespace vorlath {

void WindowFileControls::clearCanvas() { window_.form_->view->clear(); }

std::optional<std::string> WindowFileControls::chooseProgramFile() {
    return window_.chooseFile_ ? window_.chooseFile_() : window_.showProgramFileDialog();
}

}  // namespace vorlath
