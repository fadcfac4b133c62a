// MainWindow: the settings window, the port test window and the 从此行开始 question. Each
// is modal and returns when it has been closed; a motion runs on meanwhile.
#include <QInputDialog>
#include <QMessageBox>
#include <algorithm>

#include "ui/main_window/approach_overlay.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_form.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/main_window/motion_notices.h"
#include "ui/main_window/status_bar_presenter.h"
#include "ui/port_test/port_test_window.h"
#include "ui/settings/settings_dialog.h"

namespace vorlath {

// Menu "设置(&S)" -> "选项(&O)" and toolbar button 6. The window edits a copy of the settings
// in force; what its opening or Apply loaded is handed back to the controller when it
// closes (during a motion, in force once it has ended).
void MainWindow::openSettings() {
    PortSettings settings = controller_.settingsInForce();
    const SettingsClose closedBy = openSettingsWindow(
        this, controller_.settingsStore(), settings, [this](QWidget* over) { openPortTest(over); });
    const SettingsApply applied = controller_.applySettings(settings);
    // The status bar names a refused value for as long as it stays refused, and drops one
    // named before that has gone.
    refreshPortStatus();
    if (applied == SettingsApply::Refused) {
        showNotice(settingsRefusalText(controller_.settingsStore().file()));
        return;
    }
    if (applied == SettingsApply::AtMotionEnd) {
        showNotice(tr("运动进行中：新的设置在运动结束后生效"));
    } else if (closedBy == SettingsClose::Saved) {
        // Save writes the file and loads nothing: say when what was written takes effect.
        showNotice(tr("设置已保存到 CNC.ini：按“应用”或下次打开设置窗口后生效"));
    }
    // A Save may have created the settings file the start-up did not find.
    if (controller_.settingsFileAppeared()) refreshPortStatus();
}

bool MainWindow::startPortTestJob(std::function<void(Machine&)> body) {
    return !explainRefusal(controller_.startPortBench(std::move(body)));
}

// The pins are listed as the settings in force wire them (edits in an open settings window
// count once saved or applied).
void MainWindow::openPortTest(QWidget* over) {
    PortTestHost host;
    host.startJob = [this](std::function<void(Machine&)> body) {
        return startPortTestJob(std::move(body));
    };
    host.busy = [this] { return motionBusy(); };
    host.settings = controller_.settingsInForce();
    host.portText = [this] { return portStatusText(); };
    host.lastRunTiming = [this] { return controller_.session().lastRunTiming(); };
    host.inputs = [this] { return controller_.session().inputs(); };
    host.pressSimulatedEStop = services_.pressSimulatedEStop;
    openPortTestWindow(over, std::move(host));
}

// 文件 -> 从此行开始…: asks for the line, offering the line shown in 行数.
void MainWindow::askRunFromLine() {
    bool ok = false;
    const int shown = QString::fromStdString(controller_.lineNumberText()).toInt();
    const int line = QInputDialog::getInt(this, tr("从此行开始"), tr("从第几行开始："),
                                          std::max(1, shown), 1, INT32_MAX, 1, &ok);
    if (ok) runFromLine(line);
}

void MainWindow::runFromLine(int32_t line, std::function<bool(const QString&)> confirm) {
    approachAndRun(line, controller_.planFromLine(line), std::move(confirm));
}

// Draws the way to the line's start, asks once, and runs from the line when the answer is
// yes; says why when the plan cannot be run.
void MainWindow::approachAndRun(int32_t line, const LinePlan& plan,
                                std::function<bool(const QString&)> confirm) {
    if (explainRefusal(plan.refusal)) return;
    if (plan.error != LineStartError::None) {
        showNotice(lineStartRefusal(plan.error, line));
        return;
    }
    const QString caption = lineApproachCaption(line, plan);
    const std::array<ApproachLeg, 3>& legs = plan.legs;
    form_->approach->showPicture({{legs[0].from, legs[0].to, legs[1].to, legs[2].to}, caption});
    const QString question = caption + tr("\n\n确定按这条路径移动并从这一行开始运行？");
    const bool yes =
        confirm ? confirm(question)
                : QMessageBox::question(this, tr("从此行开始"), question) == QMessageBox::Yes;
    if (!yes) {
        form_->approach->hidePicture();
        return;
    }
    explainRefusal(controller_.startFromLine(plan));
}

}  // namespace vorlath
