// MainWindow: the controls' handlers. Each makes one request of the controller or a panel
// and words what was refused.
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <utility>

#include "core/machine/manual_motion.h"
#include "ui/import/import_dialog.h"
#include "ui/main_window/keyboard_jog.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_form.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/main_window/motion_notices.h"
#include "ui/main_window/operator_notices.h"
#include "ui/main_window/program_check_panel.h"
#include "ui/main_window/readout_panel.h"
#include "ui/main_window/status_bar_presenter.h"
#include "ui/main_window/window_file_controls.h"
#include "ui/view/toolpath_view.h"
#include "ui/windows/program_file_dialog.h"

namespace vorlath {

void MainWindow::onScaleChanged(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const std::string_view typed(bytes.constData(), std::size_t(bytes.size()));
    const ScaleChange change = controller_.setScaleText(typed);
    if (!change.isNumber) {
        showNotice(scaleNotANumberNotice(controller_.scaleInForce()));
        return;
    }
    // What was read, while it needs saying; a text that has become plain takes its notice away.
    const QString read = scaleReadNotice(typed, change.scale);
    if (!read.isEmpty()) {
        showNotice(read);
    } else {
        status_->withdrawNotice(scaleNotice_);
    }
    scaleNotice_ = read;
    if (change.waitsForMotionEnd) showNotice(tr("运动进行中：新的比例在运动结束后生效"));
}

void MainWindow::onToolbarButton(ToolbarButtonId button) {
    switch (button) {
        case ToolbarButtonId::Open:
            openProgram(OpenSource::Toolbar);
            break;
        case ToolbarButtonId::ZoomIn:
            form_->view->zoomIn();
            break;
        case ToolbarButtonId::ZoomOut:
            form_->view->zoomOut();
            break;
        case ToolbarButtonId::Settings:
            openSettings();
            break;
        case ToolbarButtonId::Save:
        case ToolbarButtonId::FileSeparator:
        case ToolbarButtonId::ViewSeparator:
            break;  // "保存" and the separators: no action
    }
}

void MainWindow::exitProgram() { close(); }

void MainWindow::refreshView() { form_->view->clearCanvas(); }

void MainWindow::openProgram(OpenSource source) {
    OpenResult opened = OpenResult::Cancelled;
    if (explainRefusal(controller_.openProgram(*fileControls_, opened), QT_TR_NOOP("打开文件")))
        return;
    const MachineState& s = controller_.session().machine().state;  // idle: the window's
    const std::string& path = controller_.fileName();
    if (opened == OpenResult::Opened || opened == OpenResult::OpenFailed) {
        form_->fileNameBox->setRawText(path);
        const std::string caption = programCaption(source, path);
        setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    }
    // The check runs from a copy of the machine record: nothing moves while idle.
    if (opened == OpenResult::Opened) checkPanel_->programOpened(path, s);
    if (opened == OpenResult::OpenFailed) checkPanel_->programOpened({}, s);
}

// The converted program opens through the usual path, its file dialog answered with the
// written file, so the run state, canvas and caption change as for any opened program.
void MainWindow::importProgram() {
    runImportDialog(
        this,
        [this](const std::string& path) {
            auto chooser = std::exchange(chooseFile_, [path] { return std::optional(path); });
            openProgram(OpenSource::Menu);
            chooseFile_ = std::move(chooser);
        },
        controller_.settingsInForce().pauses.programPauses,
        controller_.settingsInForce().toolChange.enabled);
}

// Leaves the window as before the first opening: no file, no lines, no check of it, line
// number 0, the form's caption. A later Start finds no program and says so; the drawing
// stays.
void MainWindow::closeProgram() {
    if (explainRefusal(controller_.closeProgram(), QT_TR_NOOP("关闭文件"))) return;
    checkPanel_->programOpened({}, controller_.session().machine().state);
    form_->fileNameBox->setRawText(controller_.fileName());
    setWindowTitle(tr(kMainWindowCaption));
}

void MainWindow::startProgram() {
    if (explainRefusal(controller_.startRefusal())) return;
    // The question is modal: a motion may have started while it was open.
    if (!checkPanel_->confirmStart()) return;
    // The tool has left where a stopped run left it: going on from there would cut from the
    // wrong place, so the way to the next line is drawn and asked about first.
    if (const std::optional<LinePlan> plan = controller_.startNeedsApproach()) {
        approachAndRun(plan->start.line, *plan, {});
        return;
    }
    explainRefusal(controller_.start());
}

void MainWindow::stopProgram() {
    const std::optional<RunOutcome> pausedEnd = controller_.pausedRunEnd(false);
    controller_.stop();
    if (pausedEnd) checkPanel_->pausedRunEnded(*pausedEnd, controller_.lineNumberText());
    refreshPauseState();  // a paused run ends here
}

void MainWindow::emergencyStop() {
    keyboard_->releaseAll();  // a held jog key must not start the next jog straight away
    const std::optional<RunOutcome> pausedEnd = controller_.pausedRunEnd(true);
    controller_.emergencyStop();
    if (pausedEnd) checkPanel_->pausedRunEnded(*pausedEnd, controller_.lineNumberText());
    refreshPauseState();
}

void MainWindow::pauseMotion() { controller_.pause(); }

void MainWindow::onEntryEnter() { explainRefusal(controller_.enter()); }

void MainWindow::onReturnToOrigin() {
    explainRefusal(controller_.returnToOrigin(form_->readouts->model().values()));
}

void MainWindow::onZeroReadouts() {
    zeroReadouts(display_);
    form_->readouts->flush();
}

// A jog now (idle or paused), or refused while a motion runs (nothing said inside a jog).
void MainWindow::requestJog(AxisId axis, int direction) {
    explainRefusal(controller_.jog(axis, direction), QT_TR_NOOP("点动"), axis);
}

bool MainWindow::explainRefusal(Refusal refusal, const char* action, AxisId axis) {
    if (refusal == Refusal::None) return false;
    const QString notice = refusalNotice(refusal, action, axis);
    if (!notice.isEmpty()) showNotice(notice);
    return true;
}

// ---- Program file dialog ----------------------------------------------------------------

void MainWindow::setProgramFileChooser(std::function<std::optional<std::string>()> chooser) {
    chooseFile_ = std::move(chooser);
}

std::optional<std::string> MainWindow::showProgramFileDialog() {
    const QString current = QFile::decodeName(QByteArray::fromStdString(controller_.fileName()));
    const QString folder = programDialogFolder(
        current, rememberedProgramFolder(), installedSamplesFolder(),
        QFile::decodeName(
            QByteArray::fromStdString(controller_.settingsStore().file().programFolder)));
    // The filter shows as "*.GC"; its four spellings of the extension stay out of sight.
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), folder, programDialogFilters(), nullptr,
                                     QFileDialog::HideNameFilterDetails);
    if (path.isEmpty()) return std::nullopt;
    rememberProgramFolder(QFileInfo(path).absolutePath());
    return QFile::encodeName(path).toStdString();
}

}  // namespace vorlath
