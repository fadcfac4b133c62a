// MainWindow: 暂停 / 继续, and the way back to the paused point drawn before it is taken.
#include <QCoreApplication>
#include <QPushButton>

#include "core/millimetre_text.h"
#include "core/pause_resume.h"
#include "ui/approach_overlay.h"
#include "ui/main_window.h"

namespace vorlath {

namespace {

QString mmText(int32_t steps, float stepSizeMm) {
    return QString::fromStdString(formatMillimetres(double(steps) * stepSizeMm));
}

// The legs of the way back in the operator's words, Z in mm.
QString wayBackCaption(const std::array<ApproachLeg, 3>& legs, const float* stepSizeMm) {
    const auto& goal = legs[2].to;
    return QCoreApplication::translate("vorlath::MainWindow",
                                       "继续时：抬Z至 %1 → 移到 X%2 Y%3 → 下Z至 %4（切削速度），"
                                       "然后完成这一行和程序")
        .arg(mmText(legs[0].to[2], stepSizeMm[2]), mmText(goal[0], stepSizeMm[0]),
             mmText(goal[1], stepSizeMm[1]), mmText(goal[2], stepSizeMm[2]));
}

}  // namespace

void MainWindow::pauseMotion() {
    session_.pause();  // only a program run or a typed line is paused
}

void MainWindow::onPauseButton() {
    if (session_.paused()) {
        explainRefusal(session_.resume());
    } else {
        pauseMotion();
    }
}

// The button says what it will do; while paused (and idle) the overlay shows the way back
// from where the tool stands now, which changes with every jog.
void MainWindow::refreshPauseState() {
    const bool paused = session_.paused();
    pauseButton_->setText(paused ? tr("继续") : tr("暂停"));
    pauseButton_->setEnabled(paused || session_.programRunning());
    if (!paused) {
        if (!session_.busy()) approach_->hidePicture();  // a resume keeps it until it ends
        return;
    }
    const Machine& m = session_.machine();  // idle: the window's
    const MachineState& s = m.state;
    const std::array<int32_t, kAxisCount> tool{s.position[0], s.position[1], s.position[2]};
    ApproachPicture picture;
    if (!m.held.active) {  // paused between two lines: nothing to return to
        picture.points = {tool, tool};
        picture.caption = tr("已暂停在两行之间：继续时从下一行开始");
    } else {
        const std::array<int32_t, kAxisCount> paused{
            m.held.pausedPosition[0], m.held.pausedPosition[1], m.held.pausedPosition[2]};
        const std::array<ApproachLeg, 3> legs = safeApproach(tool, paused);
        picture.points = {legs[0].from, legs[0].to, legs[1].to, legs[2].to};
        picture.caption = wayBackCaption(legs, s.stepSizeMm);
    }
    approach_->showPicture(std::move(picture));
    showNotice(tr("已暂停：可以点动；继续先回到暂停点，停止或急停结束运行"));
}

}  // namespace vorlath
