// MainWindow: 从此行开始 - the state at the chosen line, its approach drawn, one question, the run.
#include <QCoreApplication>
#include <QMessageBox>

#include "core/millimetre_text.h"
#include "ui/approach_overlay.h"
#include "ui/main_window.h"
#include "ui/main_window_raw_line_edit.h"

namespace vorlath {

namespace {

// Turns a length in millimetres into the same text that formatMillimetres gives the rest of the
// program.
QString mm(double value) { return QString::fromStdString(formatMillimetres(value)); }

// Gives the status-bar text for each refusal by prepareLineStart, with the line number in it; None
// yields an empty string, and runFromLine never asks for it.
QString lineStartRefusal(LineStartError error, int32_t line) {
    switch (error) {
        case LineStartError::NoSuchLine:
            return QCoreApplication::translate("vorlath::MainWindow",
                                               "不能从第 %1 行开始：没有打开程序，或程序没有这一行")
                .arg(line);
        case LineStartError::EndsBefore:
            return QCoreApplication::translate("vorlath::MainWindow",
                                               "不能从第 %1 行开始：前面有 M2，程序在那里就结束了")
                .arg(line);
        case LineStartError::OutOfRange:
            return QCoreApplication::translate("vorlath::MainWindow",
                                               "不能从第 %1 行开始：这一行的起点超出范围")
                .arg(line);
        case LineStartError::None:
            break;
    }
    return QString();
}

}  // namespace

// When confirm is empty, a Yes/No message box asks the question. The line is refused outright
// while a motion runs (Busy) or a program is paused (Paused), before any line state is worked out.
void MainWindow::runFromLine(int32_t line, std::function<bool(const QString&)> confirm) {
    if (explainRefusal(session_.busy() ? Refusal::Busy
                                       : (session_.paused() ? Refusal::Paused : Refusal::None))) {
        return;
    }
    LineStart start;
    // start is filled only when error is None; the file name goes to prepareLineStart byte for
    // byte, as the box holds it.
    const LineStartError error = session_.prepareLineStart(line, fileNameBox_->rawText(), start);
    if (error != LineStartError::None) {
        showNotice(lineStartRefusal(error, line));
        return;
    }
    const MachineState& s = session_.machine().state;  // idle: the window's
    const PauseSettings& pauses = s.settings.pauses;
    // The Z to lift to before the move across is the configured clearance if there is one,
    // otherwise the highest Z that start reports.
    const float safeZ = pauses.hasClearance ? pauses.clearanceMm : start.highestZMm;
    const std::array<ApproachLeg, 3> legs = lineApproach(s, start, safeZ);
    constexpr int z = index(AxisId::Z);
    // Only the first leg's end gives the lift height; the move and descent targets come from
    // start.pointSteps, each scaled by its axis's step size.
    const QString caption = tr("从第 %1 行开始：抬Z至 %2 → 移到 X%3 Y%4 → 以切削速度下Z至 %5")
                                .arg(line)
                                .arg(mm(legs[0].to[z] * double(s.stepSizeMm[z])),
                                     mm(start.pointSteps[0] * double(s.stepSizeMm[0])),
                                     mm(start.pointSteps[1] * double(s.stepSizeMm[1])),
                                     mm(start.pointSteps[2] * double(s.stepSizeMm[z])));
    // The path is drawn before the question so the operator sees it while answering.
    approach_->showPicture({{legs[0].from, legs[0].to, legs[1].to, legs[2].to}, caption});
    const QString question = caption + tr("\n\n确定按这条路径移动并从这一行开始运行？");
    const bool yes =
        confirm ? confirm(question)
                : QMessageBox::question(this, tr("从此行开始"), question) == QMessageBox::Yes;
    // A No or a closed box removes the drawn path and leaves the machine untouched.
    if (!yes) {
        approach_->hidePicture();
        return;
    }
    // startFromLine can still refuse; explainRefusal reports the reason.
    explainRefusal(session_.startFromLine(start, safeZ));
}

}  // namespace vorlath
