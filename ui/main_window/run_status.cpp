// runEndText, runDuration: the run's end and its time in the status bar's words.
#include "ui/main_window/run_status.h"

#include <QCoreApplication>
#include <algorithm>

namespace vorlath {
// Builds the status bar's run texts: runEndText names how a run ended and at which line, followed
// by the elapsed time, and returns empty for NotRun and Closing; runWaitText reuses the paused
// text for a plain pause or names a tool change, then adds a probe failure and the operator's
// message; runDuration formats microseconds as mm:ss or h:mm:ss. All texts go through the
// "vorlath::RunStatus" translation context.
QString runEndText(RunOutcome outcome, int32_t lastLine, int64_t elapsedUs) {
    QString text;
    switch (outcome) {
        case RunOutcome::Finished:
            text = QCoreApplication::translate("vorlath::RunStatus", "运行完成（M2）");
            break;
        case RunOutcome::EndOfFile:
            text = QCoreApplication::translate("vorlath::RunStatus", "运行完成（到文件末尾）");
            break;
        case RunOutcome::Stopped:
            text = QCoreApplication::translate("vorlath::RunStatus", "已停止：第 %1 行之后")
                       .arg(lastLine);
            break;
        case RunOutcome::StoppedInLine:
            text = QCoreApplication::translate("vorlath::RunStatus", "已停止：停在第 %1 行")
                       .arg(lastLine);
            break;
        case RunOutcome::EmergencyStopped:
            text = QCoreApplication::translate("vorlath::RunStatus", "急停：停在第 %1 行")
                       .arg(lastLine);
            break;
        case RunOutcome::MoveRefused:
            text = QCoreApplication::translate("vorlath::RunStatus", "已停止：第 %1 行超出范围")
                       .arg(lastLine);
            break;
        case RunOutcome::Paused:
            text =
                QCoreApplication::translate("vorlath::RunStatus", "已暂停：第 %1 行（继续 / 停止）")
                    .arg(lastLine);
            break;
        case RunOutcome::NotRun:
        case RunOutcome::Closing:
            return QString();
    }
    return text + QCoreApplication::translate("vorlath::RunStatus", "  用时 ") +
           runDuration(elapsedUs);
}

QString runWaitText(const ToolChangeWait& change, int32_t lastLine, const QString& message) {
    QString text;
    if (!change.active) {
        // A plain pause reuses the Paused text cut at the first double space, which drops the time
        // suffix, so the zero duration passed is never shown.
        text = runEndText(RunOutcome::Paused, lastLine, 0).section(QStringLiteral("  "), 0, 0);
    } else if (change.tool >= 0) {
        text = QCoreApplication::translate("vorlath::RunStatus", "换刀：T%1（继续 / 停止）")
                   .arg(change.tool);
    } else {
        text = QCoreApplication::translate("vorlath::RunStatus", "换刀（继续 / 停止）");
    }
    if (change.active && change.probeFailed) {
        text += QCoreApplication::translate("vorlath::RunStatus", "  对刀失败：请检查探针后继续");
    }
    if (!message.isEmpty()) text += QStringLiteral("  ") + message;
    return text;
}

QString operatorMessageText(const std::string& bytes) {
    // The message bytes are decoded with the local 8-bit encoding.
    return QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size()));
}

QString runDuration(int64_t us) {
    // Negative durations count as zero; 3725000000 µs is 3725 s, shown as 1:02:05, while 3545 s
    // (no full hour) shows as 59:05.
    const int64_t s = std::max<int64_t>(us, 0) / 1000000;
    const int64_t h = s / 3600;
    const QString mmss = QStringLiteral("%1:%2")
                             .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(s % 60, 2, 10, QLatin1Char('0'));
    return h > 0 ? QStringLiteral("%1:%2").arg(h).arg(mmss) : mmss;
}

}  // namespace vorlath
