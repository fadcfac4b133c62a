// MainWindow: homing (回零), the Z touch-off (对刀), and what the switches say: the status
// bar in red while the E-stop or a limit is active, and a mark beside the readouts while
// the position is unknown after a limit stop.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "ui/main_window.h"

namespace vorlath {

namespace {

// Adds the machine menu's homing, touch-off and position-confirm actions, and shows the session's
// switch state in two labels that a 100 ms timer keeps current. refreshInputStatus polls
// session_.inputs() and turns the snapshot into a red status-bar text, which is hidden when empty;
// it also shows the readout mark only while the position is unknown. Homing and touch-off reports
// become operator notices through homingNotice and touchOffNotice, and noticeInputStop adds the
// E-stop or limit reason after them and refreshes at once. buildSwitchControls must run before any
// refresh, since it creates both labels and starts the timer.
constexpr int kInputRefreshMs = 100;

// Lists the letters of the flagged axes in X, Y, Z order: {true, false, true} gives "XZ", and no
// flag at all gives an empty string.
QString axesText(const bool (&axes)[3]) {
    QString text;
    for (int a = 0; a < 3; ++a) {
        if (axes[a]) text += QLatin1Char("XYZ"[a]);
    }
    return text;
}

}  // namespace

QString MainWindow::inputStatusText(const InputSnapshot& inputs) {
    QStringList parts;
    if (inputs.eStop) parts << tr("急停有效");
    // With the X and Z limits closed this part reads 限位 XZ 已触发.
    if (inputs.anyLimit()) parts << tr("限位 %1 已触发").arg(axesText(inputs.limit));
    if (inputs.positionUnknown) parts << tr("位置未知");
    // Two spaces separate the parts; with nothing active the result is empty, and
    // refreshInputStatus uses that to hide the label.
    return parts.join(QStringLiteral("  "));
}

void MainWindow::buildSwitchControls(QMenu* machineMenu) {
    connect(machineMenu->addAction(tr("回零")), &QAction::triggered, this,
            &MainWindow::startHoming);
    connect(machineMenu->addAction(tr("对刀")), &QAction::triggered, this,
            &MainWindow::startTouchOff);
    connect(machineMenu->addAction(tr("确认位置")), &QAction::triggered, this, [this] {
        session_.confirmPosition();
        // Refreshes straight away, so the unknown-position mark goes without waiting up to 100 ms
        // for the next timer tick.
        refreshInputStatus();
    });

    inputStatus_ = new QLabel(statusBar_);
    inputStatus_->setObjectName(QStringLiteral("inputStatus"));
    inputStatus_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #c00000; padding: 0 6px; }"));
    inputStatus_->setToolTip(
        tr("急停有效时禁止一切运动；限位触发时只能向离开开关的方向移动，程序不能开始；"
           "位置未知时请回零，或在机床菜单中确认位置"));
    // Stays hidden until refreshInputStatus finds something active to report.
    inputStatus_->hide();
    statusBar_->addPermanentWidget(inputStatus_);

    // Beside the readouts, in the group's title row, so the form's controls stay in place.
    unknownMark_ = new QLabel(tr("位置未知"), readoutGroup_);
    unknownMark_->setObjectName(QStringLiteral("positionUnknown"));
    unknownMark_->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    // The mark is a child of the group box outside any layout, so it needs this fixed pixel
    // position.
    unknownMark_->setGeometry(88, 0, 70, 14);
    unknownMark_->hide();

    inputTimer_.setInterval(kInputRefreshMs);
    connect(&inputTimer_, &QTimer::timeout, this, &MainWindow::refreshInputStatus);
    inputTimer_.start();
}

void MainWindow::refreshInputStatus() {
    const InputSnapshot inputs = session_.inputs();
    const QString text = inputStatusText(inputs);
    // Sets the text only when it has changed, so a steady state does not touch the label every 100
    // ms.
    if (inputStatus_->text() != text) inputStatus_->setText(text);
    inputStatus_->setVisible(!text.isEmpty());
    unknownMark_->setVisible(inputs.positionUnknown);
}

// QT_TR_NOOP only marks the job name for translation; what is passed on is the untranslated source
// string.
void MainWindow::startHoming() { explainRefusal(session_.startHoming(), QT_TR_NOOP("回零")); }

void MainWindow::startTouchOff() { explainRefusal(session_.startTouchOff(), QT_TR_NOOP("对刀")); }

QString MainWindow::homingNotice(const HomingReport& report) {
    // Worked out before the switch for every outcome, though only the axis-specific messages use
    // it.
    const QString axis(QLatin1Char(axisLetter(report.axis)));
    switch (report.outcome) {
        case HomingOutcome::Done:
            return tr("回零完成");
        case HomingOutcome::RefusedBusy:
            return tr("运动进行中：请等它结束，或按急停（Esc）");
        case HomingOutcome::RefusedEStop:
            return tr("急停输入有效：禁止一切运动");
        case HomingOutcome::NoHomePin:
            return tr("回零被拒绝：%1轴没有设置原点开关").arg(axis);
        case HomingOutcome::UnusableAxis:
            return tr("回零被拒绝：%1轴的脉冲数不可用").arg(axis);
        case HomingOutcome::BackOffBeyondTravel:
            return tr("回零被拒绝：回退距离超过%1轴的最大行程").arg(axis);
        case HomingOutcome::SwitchClosedAtStart:
            return tr("回零被拒绝：%1轴的原点限位开关已接通，不知在哪一端：请手动移开").arg(axis);
        case HomingOutcome::LimitReached:
            return tr("回零停止：%1轴的限位开关接通，位置未知").arg(axis);
        case HomingOutcome::SwitchNotFound:
            return tr("回零停止：%1轴在最大行程内没有找到原点开关").arg(axis);
        case HomingOutcome::SwitchStuck:
            return tr("回零停止：%1轴退回最大行程后原点开关仍未断开").arg(axis);
        case HomingOutcome::Aborted:
            return tr("回零被中止");
    }
    // Reached only for a value outside the listed outcomes; the notice is then empty.
    return {};
}

QString MainWindow::touchOffNotice(const TouchOffReport& report) {
    switch (report.outcome) {
        case TouchOffOutcome::Done:
            return tr("对刀完成");
        case TouchOffOutcome::RefusedBusy:
            return tr("运动进行中：请等它结束，或按急停（Esc）");
        case TouchOffOutcome::RefusedEStop:
            return tr("急停输入有效：禁止一切运动");
        case TouchOffOutcome::NoProbePin:
            return tr("对刀被拒绝：没有设置探针输入");
        case TouchOffOutcome::ProbeInContact:
            return tr("探针已接通：请检查");
        case TouchOffOutcome::UnusableAxis:
            return tr("对刀被拒绝：Z轴的脉冲数不可用");
        case TouchOffOutcome::RetractBeyondTravel:
            return tr("对刀被拒绝：抬刀距离超过Z轴的最大行程");
        case TouchOffOutcome::NoContact:
            return tr("对刀停止：在设定行程内没有接触到对刀块");
        case TouchOffOutcome::Aborted:
            return tr("对刀被中止");
    }
    return {};
}

// Says why an input ended the motion, after the job's own notice.
void MainWindow::noticeInputStop(const JobOutcome& outcome) {
    if (outcome.homing) showNotice(homingNotice(*outcome.homing));
    if (outcome.touchOff) showNotice(touchOffNotice(*outcome.touchOff));
    if (outcome.inputStop == InputStop::EStop) showNotice(tr("急停输入：运动已停止，输出已关闭"));
    if (outcome.inputStop == InputStop::Limit) {
        showNotice(tr("限位开关触发：运动已停止，位置未知"));
    }
    // Refreshes now, so the red status and the readout mark match the stop without waiting for the
    // timer.
    refreshInputStatus();
}

}  // namespace vorlath
