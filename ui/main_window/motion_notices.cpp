// The main window's words for motion: refusals, job results, inputs and approaches.
#include "ui/main_window/motion_notices.h"

#include <QCoreApplication>

#include "core/millimetre_text.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/operator_notices.h"
#include "ui/main_window/run_status.h"

namespace vorlath {
namespace {

// Formats a value that is already in millimetres; the line approach caption uses it because its
// way is held in millimetres, not steps.
QString mm(double value) { return QString::fromStdString(formatMillimetres(value)); }

// Letters of the axes whose flag is set, always in X, Y, Z order: {true, false, true} gives "XZ",
// and no flag set gives an empty string.
QString axesText(const bool (&axes)[3]) {
    QString text;
    for (int a = 0; a < 3; ++a) {
        if (axes[a]) text += QLatin1Char("XYZ"[a]);
    }
    return text;
}

// Turns a step count into millimetres by the axis's step size before formatting: 400 steps at
// 0.0025 mm give 1 mm. The product is taken in double, so a large count is not squeezed into float
// precision.
QString mmText(int32_t steps, float stepSizeMm) {
    return QString::fromStdString(formatMillimetres(double(steps) * stepSizeMm));
}

}  // namespace

// An empty text means nothing is said. That is the case for None and for InsideJog; explainRefusal
// still returns true for InsideJog, so the handler stops without a notice. For Busy, an action
// name is translated and put into the notice; with no action, a general wait-or-press-Esc text is
// used.
QString refusalNotice(Refusal refusal, const char* action, AxisId axis) {
    switch (refusal) {
        case Refusal::None:
        case Refusal::InsideJog:
            return {};
        case Refusal::Busy:
            return action != nullptr
                       ? refusedDuringMotionNotice(MainWindow::tr(action).toStdString())
                       : MainWindow::tr("运动进行中：请等它结束，或按急停（Esc）");
        case Refusal::NoUsableAxis:
            return noUsableAxisNotice();
        case Refusal::UnusableAxis:
            return unusableAxisNotice(axis);
        case Refusal::EStop:
            return MainWindow::tr("急停输入有效：禁止一切运动");
        case Refusal::LimitActive:
            return MainWindow::tr("限位开关已触发：程序不能开始，请先移开");
        case Refusal::Paused:
            return MainWindow::tr("程序已暂停：请按继续，或按停止结束这次运行");
        case Refusal::PositionUnknown:
            return MainWindow::tr("位置未知：请先回零（或在机床菜单中确认位置）");
    }
    // Reached only for a value outside the listed cases.
    return {};
}

// The run, move and jog notices are tried in that order, and a later one replaces an earlier one.
// A non-empty timing text is then added after two spaces, or stands alone when none of the three
// gave a text.
QString jobResultNotice(const JobOutcome& outcome, const MachineState& state) {
    QString text;
    if (outcome.run) text = runNotice(*outcome.run);
    if (outcome.move) text = moveNotice(*outcome.move);
    if (outcome.jog) text = jogNotice(*outcome.jog, outcome.jogAxis, state);
    if (outcome.timing) {
        const QString timing = timingNotice(*outcome.timing);
        if (!timing.isEmpty())
            text = text.isEmpty() ? timing : text + QStringLiteral("  ") + timing;
    }
    return text;
}

// Each entry is shown as its own notice by onMotionEnded. The order is homing, touch-off, then the
// input stop; only an E-stop or limit stop adds a text.
QStringList inputStopNotices(const JobOutcome& outcome) {
    QStringList notices;
    if (outcome.homing) notices << homingNotice(*outcome.homing);
    if (outcome.touchOff) notices << touchOffNotice(*outcome.touchOff);
    if (outcome.inputStop == InputStop::EStop) {
        notices << MainWindow::tr("急停输入：运动已停止，输出已关闭");
    }
    if (outcome.inputStop == InputStop::Limit) {
        notices << MainWindow::tr("限位开关触发：运动已停止，位置未知");
    }
    return notices;
}

// The axis letter is made once and used in every text that names the axis; the texts for Done,
// RefusedEStop and Aborted do not name it.
QString homingNotice(const HomingReport& report) {
    const QString axis(QLatin1Char(axisLetter(report.axis)));
    switch (report.outcome) {
        case HomingOutcome::Done:
            return MainWindow::tr("回零完成");
        case HomingOutcome::RefusedEStop:
            return MainWindow::tr("急停输入有效：禁止一切运动");
        case HomingOutcome::NoHomePin:
            return MainWindow::tr("回零被拒绝：%1轴没有设置原点开关").arg(axis);
        case HomingOutcome::UnusableAxis:
            return MainWindow::tr("回零被拒绝：%1轴的脉冲数不可用").arg(axis);
        case HomingOutcome::BackOffBeyondTravel:
            return MainWindow::tr("回零被拒绝：回退距离超过%1轴的最大行程").arg(axis);
        case HomingOutcome::SwitchClosedAtStart:
            return MainWindow::tr("回零被拒绝：%1轴的原点限位开关已接通，不知在哪一端：请手动移开")
                .arg(axis);
        case HomingOutcome::LimitReached:
            return MainWindow::tr("回零停止：%1轴的限位开关接通，位置未知").arg(axis);
        case HomingOutcome::SwitchNotFound:
            return MainWindow::tr("回零停止：%1轴在最大行程内没有找到原点开关").arg(axis);
        case HomingOutcome::SwitchStuck:
            return MainWindow::tr("回零停止：%1轴退回最大行程后原点开关仍未断开").arg(axis);
        case HomingOutcome::Aborted:
            return MainWindow::tr("回零被中止");
    }
    return {};
}

QString touchOffNotice(const TouchOffReport& report) {
    switch (report.outcome) {
        case TouchOffOutcome::Done:
            return MainWindow::tr("对刀完成");
        case TouchOffOutcome::RefusedEStop:
            return MainWindow::tr("急停输入有效：禁止一切运动");
        case TouchOffOutcome::NoProbePin:
            return MainWindow::tr("对刀被拒绝：没有设置探针输入");
        case TouchOffOutcome::ProbeInContact:
            return MainWindow::tr("探针已接通：请检查");
        case TouchOffOutcome::UnusableAxis:
            return MainWindow::tr("对刀被拒绝：Z轴的脉冲数不可用");
        case TouchOffOutcome::RetractBeyondTravel:
            return MainWindow::tr("对刀被拒绝：抬刀距离超过Z轴的最大行程");
        case TouchOffOutcome::NoContact:
            return MainWindow::tr("对刀停止：在设定行程内没有接触到对刀块");
        case TouchOffOutcome::Aborted:
            return MainWindow::tr("对刀被中止");
    }
    return {};
}

QString inputStatusText(const InputSnapshot& inputs) {
    QStringList parts;
    if (inputs.eStop) parts << MainWindow::tr("急停有效");
    if (inputs.anyLimit()) parts << MainWindow::tr("限位 %1 已触发").arg(axesText(inputs.limit));
    if (inputs.positionUnknown) parts << MainWindow::tr("位置未知");
    return parts.join(QStringLiteral("  "));
}

// These texts are translated under the context "vorlath::MainWindow", the class name
// MainWindow::tr uses, so one translation set serves both. None, and any value that does not
// match, gives an empty text.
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

// The way holds four millimetre values, read in the caption's order: the Z to lift to, the X and Y
// to move to, and the Z to go down to at cutting speed.
QString lineApproachCaption(int32_t line, const LinePlan& plan) {
    const auto& way = plan.wayMm;
    return MainWindow::tr("从第 %1 行开始：抬Z至 %2 → 移到 X%3 Y%4 → 以切削速度下Z至 %5")
        .arg(line)
        .arg(mm(way[0]), mm(way[1]), mm(way[2]), mm(way[3]));
}

// The legs are in steps, and each value is converted by its own axis's step size. The lift height
// is the Z at the end of the first leg, and X, Y and the final Z come from the end of the last
// leg. stepSizeMm needs at least three entries.
QString wayBackCaption(const std::array<ApproachLeg, 3>& legs, const float* stepSizeMm) {
    const auto& goal = legs[2].to;
    return QCoreApplication::translate("vorlath::MainWindow",
                                       "继续时：抬Z至 %1 → 移到 X%2 Y%3 → 下Z至 %4（切削速度），"
                                       "然后完成这一行和程序")
        .arg(mmText(legs[0].to[2], stepSizeMm[2]), mmText(goal[0], stepSizeMm[0]),
             mmText(goal[1], stepSizeMm[1]), mmText(goal[2], stepSizeMm[2]));
}

// The tool position in steps is the start; the target is where the held line was paused. Every
// caption begins with what may be done while paused, on its own line.
ApproachPicture pausedWayBack(const Machine& m) {
    const MachineState& s = m.state;
    const std::array<int32_t, kAxisCount> tool{s.position[0], s.position[1], s.position[2]};
    // What may be done while paused heads the caption over the canvas, where it has the
    // room the status bar (beside the run's own text) does not.
    ApproachPicture picture;
    picture.caption =
        MainWindow::tr("已暂停：可以点动；继续先回到暂停点，停止或急停结束运行") + u'\n';
    // Two equal points draw no way, and the caption says the run goes on from the next line.
    if (!m.held.active) {  // paused between two lines: nothing to return to
        picture.points = {tool, tool};
        picture.caption += MainWindow::tr("已暂停在两行之间：继续时从下一行开始");
        return picture;
    }
    const std::array<int32_t, kAxisCount> pausedAt{
        m.held.pausedPosition[0], m.held.pausedPosition[1], m.held.pausedPosition[2]};
    // Four points give the three legs' path: the first leg's start, then each leg's end.
    const std::array<ApproachLeg, 3> legs = safeApproach(tool, pausedAt);
    picture.points = {legs[0].from, legs[0].to, legs[1].to, legs[2].to};
    picture.caption += wayBackCaption(legs, s.stepSizeMm);
    return picture;
}

// A text is given only while the program is paused and either a tool change is active or the
// runner holds an operator message. The line number comes from the line-number text through toInt,
// which gives 0 for a text that is not a number.
std::optional<QString> runWaitNotice(const OperatorController& controller) {
    const MotionSession& session = controller.session();
    if (!session.programPaused()) return std::nullopt;
    const ProgramRunner& runner = session.runner();
    if (!runner.toolChange.active && runner.operatorMessage.empty()) return std::nullopt;
    return runWaitText(runner.toolChange,
                       QString::fromStdString(controller.lineNumberText()).toInt(),
                       operatorMessageText(runner.operatorMessage));
}

}  // namespace vorlath
