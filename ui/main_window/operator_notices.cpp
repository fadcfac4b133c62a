// Refusal notices and the actual-feed hint.
#include "ui/main_window/operator_notices.h"

#include <QCoreApplication>
#include <cmath>

#include "core/machine/step_delay.h"
#include "core/numbers.h"

namespace vorlath {

// Turns the outcomes of runs, moves, jogs, timing checks, scale entry and feed calculation into
// texts for the operator, each passed through QCoreApplication::translate under the
// "vorlath::OperatorNotices" context. The result-based functions switch over an enum and return an
// empty QString for outcomes that need no word, so a caller shows a notice only when one comes
// back non-empty. The functions share no state; axisName gives the one-letter axis name that the
// jog and axis notices insert.
QString axisName(AxisId axis) { return QString(QLatin1Char(axisLetter(axis))); }

QString runNotice(const RunReport& report) {
    switch (report.end) {
        case RunEnd::NoProgram:
            return QCoreApplication::translate("vorlath::OperatorNotices",
                                               "未运行：没有打开G代码文件（文件 → 打开）");
        case RunEnd::EndOfProgram:
            // When no line ran, the start was already at the file's end, so the operator is told
            // to reopen the file; once lines have run, the same end is only reported.
            if (report.linesRun == 0) {
                return QCoreApplication::translate(
                    "vorlath::OperatorNotices",
                    "未运行：程序已到文件末尾（文件没有 M2）。请重新打开文件");
            }
            return QCoreApplication::translate("vorlath::OperatorNotices",
                                               "程序已到文件末尾（文件没有 M2）");
        case RunEnd::MoveRefused:
            return QCoreApplication::translate("vorlath::OperatorNotices",
                                               "已停止：这一行的移动超出范围，没有移动");
        case RunEnd::EntryIsM2:
        case RunEnd::Stopped:
        case RunEnd::Aborted:
        case RunEnd::Paused:
            break;
    }
    // Reached for EntryIsM2, Stopped, Aborted and Paused, and for any value outside the listed
    // enumerators.
    return QString();
}

QString timingNotice(const TimingHealth& health) {
    // With no re-ramp there is no notice, and a negative count is treated the same way.
    if (health.replans <= 0) return QString();
    // A negative shortest stall is clamped to 0 before microseconds become milliseconds.
    const double ms = static_cast<double>(std::max<int64_t>(health.shortestStallUs, 0)) / 1000.0;
    return QCoreApplication::translate("vorlath::OperatorNotices",
                                       "本次运行：%1 次停顿超过 %2 ms，已重新加速")
        .arg(health.replans)
        .arg(ms < 1.0 ? QString::number(ms, 'f', 1) : QString::number(std::floor(ms)));
}

QString timingSummary(const TimingHealth& health) {
    return QCoreApplication::translate(
               "vorlath::OperatorNotices",
               "上次运行：%1 步，最迟 %2 µs，%3 次超过 1 ms，%4 次重新加速，%5 次间隔过短")
        .arg(health.steps)
        .arg(health.worstLateUs)
        .arg(health.pausesOverMs)
        .arg(health.replans)
        .arg(health.minIntervalViolations);
}

QString moveNotice(MoveResult result) {
    switch (result) {
        case MoveResult::RefusedRange:
            return QCoreApplication::translate("vorlath::OperatorNotices",
                                               "移动超出范围，已拒绝：没有移动");
        case MoveResult::Done:
        case MoveResult::Aborted:
        case MoveResult::Held:
            break;
    }
    return QString();
}

QString unusableAxisNotice(AxisId axis) {
    return QCoreApplication::translate("vorlath::OperatorNotices",
                                       "%1轴不能移动：每毫米脉冲数为 0（未找到 CNC.ini？）")
        .arg(axisName(axis));
}

QString noUsableAxisNotice() {
    return QCoreApplication::translate("vorlath::OperatorNotices",
                                       "未运行：各轴每毫米脉冲数为 0（未找到 CNC.ini？）");
}

QString jogNotice(JogResult result, AxisId axis, const MachineState& state) {
    switch (result) {
        case JogResult::NoSteps:
            // The negated comparison also catches a NaN step size, so zero, negative and NaN sizes
            // all get the unusable-axis notice rather than the step-too-small one.
            if (!(state.stepSizeMm[index(axis)] > 0.0f)) return unusableAxisNotice(axis);
            return QCoreApplication::translate("vorlath::OperatorNotices",
                                               "未移动：单步距离小于%1轴的一步")
                .arg(axisName(axis));
        case JogResult::RefusedRange:
            return QCoreApplication::translate("vorlath::OperatorNotices",
                                               "未移动：单步距离超出范围");
        case JogResult::RefusedBusy:
            return QCoreApplication::translate("vorlath::OperatorNotices",
                                               "未移动：另一个点动正在进行");
        case JogResult::Done:
        case JogResult::Aborted:
            break;
    }
    return QString();
}

QString scaleNotANumberNotice(float kept) {
    return QCoreApplication::translate("vorlath::OperatorNotices",
                                       "G代码比例不是数字：仍按 %1 运行")
        .arg(static_cast<double>(kept));
}

QString scaleReadNotice(std::string_view text, float scale) {
    // splitNumber separates the leading number from whatever follows it; only a non-empty ignored
    // tail produces the first part of the notice.
    const NumberParts parts = splitNumber(text);
    const std::string_view rest = parts.ignored;
    QString notice;
    if (!rest.empty()) {
        const QString number =
            QString::fromUtf8(parts.number.data(), qsizetype(parts.number.size()));
        notice =
            QCoreApplication::translate("vorlath::OperatorNotices", "G代码比例读作 %1，“%2”被忽略")
                .arg(static_cast<double>(scale))
                .arg(QString::fromUtf8(rest.data(), qsizetype(rest.size())));
        // A tail starting with a comma looks like a decimal comma: for "1,5" the hint rebuilds
        // "1.5" from the number part and the tail without its first character.
        if (rest.front() == ',') {
            notice +=
                QCoreApplication::translate("vorlath::OperatorNotices", "（小数点请用“.”：%1.%2）")
                    .arg(number)
                    .arg(QString::fromUtf8(rest.data() + 1, qsizetype(rest.size()) - 1));
        }
    }
    // A zero scale is reported even when the whole text parsed, and is joined to any earlier
    // notice with a full-width semicolon.
    if (scale == 0.0f) {
        if (!notice.isEmpty()) notice += QStringLiteral("；");
        notice += QCoreApplication::translate(
            "vorlath::OperatorNotices", "G代码比例为 0：所有 X/Y 坐标都按 0 执行，X/Y 不会移动");
    }
    return notice;
}

QString refusedDuringMotionNotice(std::string_view action) {
    return QCoreApplication::translate("vorlath::OperatorNotices",
                                       "运动进行中，不能%1：请等它结束，或按急停（Esc）")
        .arg(QString::fromUtf8(action.data(), qsizetype(action.size())));
}

QString missingSettingsFileText() {
    return QCoreApplication::translate("vorlath::OperatorNotices",
                                       "未找到设置文件 CNC.ini：各项设置为 0");
}

QString actualFeedText(const PortSettings& settings, int32_t speedMmPerMin) {
    // actualFeedMmPerMin gives no value when the feed cannot be derived from the settings;
    // otherwise the feed is rounded to whole mm/min for the text.
    const std::optional<double> feed = actualFeedMmPerMin(settings, speedMmPerMin);
    if (!feed) return QCoreApplication::translate("vorlath::OperatorNotices", "实际速度无法计算");
    return QCoreApplication::translate("vorlath::OperatorNotices", "实际约 %1 mm/分钟")
        .arg(std::llround(*feed));
}

}  // namespace vorlath
