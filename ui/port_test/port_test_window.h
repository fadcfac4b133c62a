// PortTestWindow "端口测试": pin-by-pin output tests, pulse trains on one axis, and the
// latency test with the step rate it allows.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "core/machine/machine.h"
#include "motion/load_generator.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vorlath {

class LatencyPlot;
struct PortTestSession;

// What the window needs of the controller. The window never writes the port itself: every
// test runs as a job on the motion thread through startJob.
struct PortTestHost {
    // Hands `body` to the motion thread; false (nothing runs) while another motion runs.
    std::function<bool(std::function<void(Machine&)>)> startJob;
    // True from a job's start until its end has come back to the window.
    std::function<bool()> busy;
    // The settings in force: the pin list and the configured step rates come from them.
    PortSettings settings{};
    // "端口 888 (0x378) …" with the backend that drives it.
    std::function<QString()> portText;
    // The timing figures of the last ramped motion, if there was one (empty: none); read
    // again as the window refreshes, so a shuttle run shows its own.
    std::function<std::optional<TimingHealth>()> lastRunTiming;
    // The inputs as the motion thread last read them (empty: the inputs rows stay blank).
    std::function<InputSnapshot()> inputs;
    // Presses (true) or releases the simulated machine's E-stop switch; empty when the
    // simulated machine is not in use (no button then).
    std::function<void(bool)> pressSimulatedEStop;
};

// The input rows are named 引脚N用途, 引脚N电平, 引脚N状态 (N = 10, 11, 12, 13, 15) and the
// output's 输出状态; they follow the inputs live. With the simulated machine in use, the
// check button 模拟急停 presses its E-stop switch and releases it again; the switch stays as
// left when the window closes, as a real one would. The pin rows are named 引脚N用途, 引脚N置1,
// 引脚N置0, 引脚N方波 (N = 2..9); the axis row 脉冲轴, 脉冲方向, 脉冲步数, 脉冲频率, 脉冲发送; the
// latency row 延迟时长, 延迟负载, 延迟开始, 延迟结果, 安全频率, 延迟直方图; and 状态, 停止测试,
// 关闭.
//
// One test at a time, and none while another motion runs (a program, a jog): such a
// request is refused and the status line says why. 停止测试 ends the running test at its next
// step or nap; closing the window does the same, so nothing outlives it.
class PortTestWindow final : public QDialog {
    Q_OBJECT
public:
    PortTestWindow(PortTestHost host, QWidget* parent = nullptr);
    ~PortTestWindow() override;

    // The text of a pin's role column for `settings`: "X步进", "Y方向", "未用", or several
    // joined with "、" and marked "（冲突）".
    static QString roleText(const PortSettings& settings, int32_t pin);
    // What an input pin is wired to: "急停", "X限位", "Z原点+限位", "探针", "未用".
    static QString inputRoleText(InputRole role);

    // Ends the running test (if it is ours) and the background load.
    void stopTest();
    // True while a test started here has not ended.
    bool testRunning() const { return running_; }

    void done(int result) override;

private:
    QWidget* buildPinGroup();
    QWidget* buildPulseGroup();
    QWidget* buildLatencyGroup();
    QWidget* buildShuttleGroup();
    void startShuttle();
    QWidget* buildInputGroup();
    void showInputs();
    // False, with the reason in the status line, while a test or another motion runs.
    bool canStart();
    bool startTest(const QString& what, std::function<void(Machine&, PortTestSession&)> body);
    void startPinAction(int32_t pin, int action);
    void startSquareWave(int32_t pin);
    void startPulseTrain();
    void startLatencyTest();
    void refresh();
    void showLatency();
    void showLastRun();
    void setStatus(const QString& text);

    PortTestHost host_;
    std::shared_ptr<PortTestSession> session_;
    LoadGenerator load_;
    QTimer refreshTimer_;
    bool running_ = false;
    bool pulseRunning_ = false;    // the running test is a pulse train: report its steps
    bool shuttleRunning_ = false;  // the running test is a shuttle: report its cycles
    bool latencyShown_ = false;    // the latency labels follow the session's monitor
    QString runningWhat_;

    QLabel* status_ = nullptr;
    QLabel* lastRun_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QComboBox* pulseAxis_ = nullptr;
    QComboBox* pulseDirection_ = nullptr;
    QSpinBox* pulseSteps_ = nullptr;
    QSpinBox* pulseRate_ = nullptr;
    QSpinBox* latencySeconds_ = nullptr;
    QCheckBox* latencyLoad_ = nullptr;
    QLabel* latencyResult_ = nullptr;
    QLabel* safeRate_ = nullptr;
    QComboBox* shuttleAxis_ = nullptr;
    QSpinBox* shuttleLength_ = nullptr;
    QSpinBox* shuttleSpeed_ = nullptr;
    QSpinBox* shuttleAccel_ = nullptr;
    QSpinBox* shuttleCycles_ = nullptr;
    LatencyPlot* plot_ = nullptr;
    QLabel* inputLevel_[kInputPinCount]{};
    QLabel* inputState_[kInputPinCount]{};
    QLabel* outputState_ = nullptr;
};

// Opens the window modally over `parent` and returns when it has closed (every test it
// started has been told to stop).
void openPortTestWindow(QWidget* parent, PortTestHost host);

}  // namespace vorlath
