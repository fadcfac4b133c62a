// Translation of the texts made below the window layer.
#include "ui/windows/lower_layer_texts.h"

#include <QCoreApplication>
#include <cerrno>

namespace vorlath {
namespace {

// The source texts of the warning table (sim/check_warnings.cpp), listed here so that
// lupdate finds them; a test checks that every entry of the table has a translation.
[[maybe_unused]] constexpr const char* kWarningTexts[] = {
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "注释中的词会被执行"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "坐标不是数字，按 0 执行"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "圆弧按直线切削"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "英制（G20）被忽略，按毫米执行"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "相对坐标（G91）被忽略，按绝对坐标执行"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "G92 不设偏移，其坐标会被移动"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "回零被忽略，单独的轴字按 0 移动"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "固定循环不抬刀，刀具停在深处"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "此 G 代码被当作 G0 或 G1 执行"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "此 M 代码既不结束也不暂停程序"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "小写的词被忽略"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "不支持的代码，不按其含义执行"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "程序没有 M2，运行到文件末尾"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "F 进给被忽略，速度取自设置"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "主轴和换刀指令被忽略"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "M3/M4 打开、M5 关闭主轴/激光输出引脚"),
    QT_TRANSLATE_NOOP("vorlath::CheckWarnings", "换刀：运行在此停下，换刀后继续"),
};

QString realtime(const char* text) {
    return QCoreApplication::translate("vorlath::Realtime", text);
}

// Why the kernel said no, in the operator's words.
QString reason(int error) {
    if (error == EPERM || error == EACCES)
        return realtime(QT_TRANSLATE_NOOP("vorlath::Realtime", "权限不足"));
    if (error == EINVAL) return realtime(QT_TRANSLATE_NOOP("vorlath::Realtime", "参数无效"));
    return realtime(QT_TRANSLATE_NOOP("vorlath::Realtime", "错误 %1")).arg(error);
}

}  // namespace

QString warningText(const WarningInfo& info) {
    // The table's texts are string literals, so data() ends in a NUL.
    return QCoreApplication::translate("vorlath::CheckWarnings", info.text.data());
}

QString realtimeText(const RealtimeGrant& grant) {
    QStringList parts;
    const QString cpu = QStringLiteral("CPU %1").arg(grant.cpu);
    if (grant.cpuRequested) {
        parts << (grant.cpuPinned
                      ? cpu
                      : realtime(QT_TRANSLATE_NOOP("vorlath::Realtime", "未能绑定 %1（%2）"))
                            .arg(cpu, reason(grant.cpuError)));
    }
    if (grant.fifoRequested) {
        parts << (grant.fifoGranted
                      ? QStringLiteral("SCHED_FIFO %1").arg(grant.fifoPriority)
                      : realtime(QT_TRANSLATE_NOOP("vorlath::Realtime", "未获准 SCHED_FIFO（%1）"))
                            .arg(reason(grant.fifoError)));
    }
    // What is on by default is named when granted: a desktop account is refused it as a
    // matter of course (the README says how to grant it).
    if (grant.memory == MemoryLock::All) {
        parts << realtime(QT_TRANSLATE_NOOP("vorlath::Realtime", "内存已锁定"));
    }
    if (grant.cpuLatencyHeld) {
        parts << realtime(QT_TRANSLATE_NOOP("vorlath::Realtime", "CPU 延迟 0"));
    }
    if (parts.isEmpty()) return QString();
    return realtime(QT_TRANSLATE_NOOP("vorlath::Realtime", "实时：")) +
           parts.join(realtime(QT_TRANSLATE_NOOP("vorlath::Realtime", "，")));
}

}  // namespace vorlath
