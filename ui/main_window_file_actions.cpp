// MainWindow: 文件 -> 关闭 and 帮助 -> 帮助.
#include <QFile>

#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/main_window_raw_line_edit.h"
#include "ui/program_check_panel.h"

namespace vorlath {

// Leaves the window as before the first opening: no file, no lines, no check of it, line
// number 0, the form's caption. A later Start finds no program and says so; the drawing
// stays.
void MainWindow::closeProgram() {
    if (explainRefusal(session_.closeProgram(), QT_TR_NOOP("关闭文件"))) return;
    checkPanel_->programOpened({}, session_.machine().state);
    fileNameBox_->setRawText({});
    setWindowTitle(tr(kMainWindowCaption));
}

void MainWindow::openHelp() { openHelpWindow(this); }

}  // namespace vorlath
