// The main window's status bar 状态条1: the port and its backend, a notice that stays a few
// seconds, the active inputs in red, and the 位置未知 mark beside the readouts.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

#include "core/switches/input_monitor.h"

class QLabel;
class QStatusBar;
class QWidget;

namespace vorlath {

class PortRouter;
struct RealtimeGrant;
struct SettingsFile;

// What the port text is made of, read where each is safe to read.
struct PortStatusFacts {
    // The router behind the machine's port; null when the port was injected, and the
    // address of the settings handed over is shown.
    const PortRouter* router = nullptr;
    int32_t settingsAddress = 0;
    bool settingsFileMissing = false;
    // The value the last load of CNC.ini refused, worded; empty when none was.
    QString settingsRefusal;
    // What the motion thread was granted; null while it may still be writing it.
    const RealtimeGrant* realtimeGrant = nullptr;
};

// "端口 888 (0x378)：模拟端口（不驱动硬件）" and what follows it.
QString portStatusText(const PortStatusFacts& facts);

// "设置被拒绝：KEY=VALUE reason" for the value the last load of `file` refused; empty when
// none was.
QString settingsRefusalText(const SettingsFile& file);

class StatusBarPresenter final : public QObject {
    Q_OBJECT
public:
    // Fills `bar`; the 位置未知 mark goes into `readoutGroup`'s title row, so the form's
    // controls stay in place.
    StatusBarPresenter(QStatusBar* bar, QWidget* readoutGroup, QObject* parent = nullptr);

    // A notice in the port text's place, kept for a few seconds.
    void showNotice(const QString& text);
    QString noticeText() const;
    // Takes the notice away while it still says `text`.
    void withdrawNotice(const QString& text);
    void showPort(const QString& text);
    void showInputs(const InputSnapshot& inputs);
    // A question in the bar (the kept position's at start-up): like a notice it takes the
    // port text's place, until it hides itself once answered. The bar takes ownership.
    void showQuestion(QWidget* question);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setNotice(const QString& text);  // empty: the port text again
    // The port text shows while neither a notice nor a question takes its place.
    void refreshPortPlace();

    QLabel* port_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* inputs_ = nullptr;       // the active inputs, red
    QLabel* unknownMark_ = nullptr;  // 位置未知, beside the readouts
    QWidget* question_ = nullptr;    // shown until answered; null: none asked
    QStatusBar* bar_ = nullptr;
    QTimer noticeTimer_;
};

}  // namespace vorlath
