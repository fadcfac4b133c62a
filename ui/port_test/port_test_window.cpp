// The port test window: its rows of controls, the jobs they start and the live results.
#include "ui/port_test/port_test_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>

#include "core/machine/step_delay.h"
#include "core/switches/io_settings.h"
#include "motion/axis_shuttle.h"
#include "motion/port_bench.h"
#include "ui/main_window/operator_notices.h"
#include "ui/port_test/latency_plot.h"

namespace vorlath {

// What a test shares with the window: the stop flag, the latency counters and the pulse
// count. Jobs hold it by shared pointer, so a job still ending after the window has gone
// touches nothing freed.
struct PortTestSession {
    // Builds the port test dialog and runs each test as a job that the host hands to the motion
    // thread; the job and the window share one PortTestSession. startTest checks canStart, clears
    // the stop flag and passes startJob a closure that holds its own shared_ptr to the session,
    // while stopTest only raises that flag and stops the background load. A 100 ms timer calls
    // refresh, which redraws the inputs and latency figures. Once host_.busy reports false,
    // refresh reports the ended test from the counters the job left in the session. The counters
    // are reset only after canStart passes, while no job can write them.
    std::atomic<bool> stop{false};
    // Filled by the latency job on the motion thread and read by showLatency on the GUI thread
    // through snapshot().
    LatencyMonitor latency;
    // Stored once, when runPulseTrain returns; refresh reads it only after the host reports the
    // job has ended.
    std::atomic<int32_t> stepsMade{0};
    std::atomic<int32_t> shuttleCycles{0};
    // Starts true and is written only at the end of a shuttle, so a shuttle that never wrote it
    // adds no 未回到起点 note.
    std::atomic<bool> shuttleBack{true};
};

namespace {

constexpr int kRefreshMs = 100;            // live results: ten times a second is plenty
// Half of a 1 s period: 500,000 µs high, then 500,000 µs low.
constexpr int64_t kSquareHalfUs = 500000;  // 1 Hz
constexpr int kWindowWidth = 560;          // room for the longest latency line

QPushButton* namedButton(const QString& name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    // A QDialog makes its push buttons auto-default, so Enter could press one; turning this off
    // keeps Enter from starting a test that moves the machine.
    button->setAutoDefault(false);
    return button;
}

QLabel* namedLabel(const QString& name, const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

QSpinBox* namedSpin(const char* name, int min, int max, int value, const QString& suffix) {
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromUtf8(name));
    spin->setRange(min, max);
    spin->setValue(value);
    spin->setSuffix(suffix);
    return spin;
}

}  // namespace

// A pin can carry several roles: if pin 2 is X step and also the output, the text is X步进、输出（冲突）.
// The output counts only when outputPin is a valid output pin and equals this one.
QString PortTestWindow::roleText(const PortSettings& settings, int32_t pin) {
    const std::vector<PinRole> roles = rolesOfPin(settings, pin);
    const bool output = isOutputPin(settings.io.outputPin) && settings.io.outputPin == pin;
    if (roles.empty() && !output) return tr("未用");
    QStringList names;
    for (const PinRole& r : roles) {
        names << axisName(r.axis) + (r.direction ? tr("方向") : tr("步进"));
    }
    if (output) names << tr("输出");
    QString text = names.join(tr("、"));
    if (names.size() > 1) text += tr("（冲突）");
    return text;
}

QString PortTestWindow::inputRoleText(InputRole role) {
    const int r = static_cast<int>(role);
    // Maps a role to its axis letter by its offset from the group's X role: LimitY − LimitX = 1
    // gives "Y". This needs each group's X, Y and Z roles to be consecutive enumerators.
    const auto axis = [r](InputRole first) {
        return QString(QLatin1Char("XYZ"[r - static_cast<int>(first)]));
    };
    if (role == InputRole::EStop) return tr("急停");
    if (role == InputRole::Probe) return tr("探针");
    if (role >= InputRole::LimitX && role <= InputRole::LimitZ) {
        return tr("%1限位").arg(axis(InputRole::LimitX));
    }
    if (role >= InputRole::HomeX && role <= InputRole::HomeZ) {
        return tr("%1原点").arg(axis(InputRole::HomeX));
    }
    if (role >= InputRole::HomeLimitX && role <= InputRole::HomeLimitZ) {
        return tr("%1原点+限位").arg(axis(InputRole::HomeLimitX));
    }
    return tr("未用");
}

// The status register's pins with what they are wired to, their level and whether the
// input counts as active (after its invert and the release debounce); then the output.
QWidget* PortTestWindow::buildInputGroup() {
    // Parallel to kInputPins: entry i names the signal of the pin kInputPins[i].
    static const char* const kSignals[kInputPinCount] = {"nAck", "Busy", "PaperOut", "Select",
                                                         "nError"};
    auto* group = new QGroupBox(tr("输入引脚"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < kInputPinCount; ++i) {
        const int32_t pin = kInputPins[i];
        // Object names are not translated, so they stay exactly as the names listed in the header.
        const QString prefix = QStringLiteral("引脚%1").arg(pin);
        // The settings' inputs are in the same order as kInputPins, so index i is used for both.
        const InputPinSettings& wiring = host_.settings.io.inputs[i];
        grid->addWidget(new QLabel(tr("引脚 %1 (%2)").arg(pin).arg(QLatin1String(kSignals[i]))), i,
                        0);
        QString role = inputRoleText(wiring.role);
        if (wiring.invert) role += tr("（反相）");
        QLabel* roleLabel = namedLabel(prefix + QStringLiteral("用途"), role);
        roleLabel->setMinimumWidth(110);
        grid->addWidget(roleLabel, i, 1);
        // A dash until showInputs has a snapshot to show.
        inputLevel_[i] = namedLabel(prefix + QStringLiteral("电平"), QStringLiteral("–"));
        inputState_[i] = namedLabel(prefix + QStringLiteral("状态"));
        grid->addWidget(inputLevel_[i], i, 2);
        grid->addWidget(inputState_[i], i, 3);
    }
    const int32_t output = host_.settings.io.outputPin;
    const QString outputText = isOutputPin(output) ? tr("主轴/激光输出：引脚 %1").arg(output)
                                                   : tr("主轴/激光输出：未设置");
    grid->addWidget(new QLabel(outputText), kInputPinCount, 0, 1, 2);
    outputState_ = namedLabel(QStringLiteral("输出状态"));
    grid->addWidget(outputState_, kInputPinCount, 2, 1, 2);
    // The button exists only when the host gives a way to press the simulated switch.
    if (host_.pressSimulatedEStop) {
        // The simulated machine's E-stop switch, to try the E-stop without hardware.
        QPushButton* eStop = namedButton(QStringLiteral("模拟急停"), tr("模拟急停：按下"));
        eStop->setCheckable(true);
        // Checked before the toggled connection below is made, so setting the starting state does
        // not call pressSimulatedEStop.
        eStop->setChecked(host_.inputs && host_.inputs().eStop);
        // Enabled only when inputWithRole finds an input wired as the E-stop.
        const bool wired = inputWithRole(host_.settings.io, InputRole::EStop) >= 0;
        eStop->setEnabled(wired);
        eStop->setToolTip(wired ? tr("按下或松开模拟机床的急停开关")
                                : tr("没有设置急停输入（机床设置 → 输入/输出）"));
        // The text names the next action: while pressed, the button offers to release.
        const auto label = [eStop](bool pressed) {
            eStop->setText(pressed ? tr("模拟急停：松开") : tr("模拟急停：按下"));
        };
        label(eStop->isChecked());
        connect(eStop, &QPushButton::toggled, this, [this, label](bool pressed) {
            host_.pressSimulatedEStop(pressed);
            label(pressed);
        });
        grid->addWidget(eStop, kInputPinCount + 1, 0, 1, 2);
    }
    grid->setColumnStretch(3, 1);
    // Fills the rows once at once, rather than leaving them blank until the first timer tick.
    showInputs();
    return group;
}

// Without an inputs callback the level column keeps its dashes and the state column stays empty.
void PortTestWindow::showInputs() {
    if (!host_.inputs) return;
    const InputSnapshot now = host_.inputs();
    for (int i = 0; i < kInputPinCount; ++i) {
        // Bit i of the snapshot belongs to input row i: levels 0b00101 makes rows 0 and 2 high.
        const bool high = ((now.levels >> i) & 1) != 0;
        const bool active = ((now.activeInputs >> i) & 1) != 0;
        const bool assigned = host_.settings.io.inputs[i].role != InputRole::None;
        // An unassigned input shows a dash whatever its level.
        inputLevel_[i]->setText(!assigned ? QStringLiteral("–") : high ? tr("高") : tr("低"));
        inputState_[i]->setText(active ? tr("有效") : QString());
        inputState_[i]->setStyleSheet(active ? QStringLiteral("QLabel { color: #c00000; }")
                                             : QString());
    }
    // Without a valid output pin the output state label is left empty.
    if (isOutputPin(host_.settings.io.outputPin)) {
        outputState_->setText(now.outputOn ? tr("开") : tr("关"));
    }
}

PortTestWindow::PortTestWindow(PortTestHost host, QWidget* parent)
    : QDialog(parent), host_(std::move(host)), session_(std::make_shared<PortTestSession>()) {
    setObjectName(QStringLiteral("端口测试"));
    setWindowTitle(tr("端口测试"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        namedLabel(QStringLiteral("端口信息"), host_.portText ? host_.portText() : QString()));
    // These builders create latencyResult_ and safeRate_, and status_ is created below; all three
    // must exist before the size-policy loop dereferences them.
    layout->addWidget(buildPinGroup());
    layout->addWidget(buildInputGroup());
    layout->addWidget(buildPulseGroup());
    layout->addWidget(buildShuttleGroup());
    layout->addWidget(buildLatencyGroup());
    lastRun_ = namedLabel(QStringLiteral("上次运行"), QString());
    layout->addWidget(lastRun_);
    // Needs lastRun_ from the line above.
    showLastRun();

    auto* bottom = new QHBoxLayout;
    status_ = namedLabel(QStringLiteral("状态"), tr("空闲"));
    bottom->addWidget(status_, 1);
    stopButton_ = namedButton(QStringLiteral("停止测试"), tr("停止测试"));
    // Enabled only while a test started here is running.
    stopButton_->setEnabled(false);
    connect(stopButton_, &QPushButton::clicked, this, &PortTestWindow::stopTest);
    bottom->addWidget(stopButton_);
    QPushButton* close = namedButton(QStringLiteral("关闭"), tr("关闭"));
    // reject() goes through done(), which stops any running test.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The live texts change length with every refresh: they must not resize the window.
    for (QLabel* live : {latencyResult_, safeRate_, status_}) {
        live->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    setMinimumWidth(kWindowWidth);

    refreshTimer_.setInterval(kRefreshMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &PortTestWindow::refresh);
    refreshTimer_.start();
}

// Only raises the stop flag; a job still finishing keeps the session alive through its own
// shared_ptr.
PortTestWindow::~PortTestWindow() { stopTest(); }

QWidget* PortTestWindow::buildPinGroup() {
    auto* group = new QGroupBox(tr("数据引脚"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    for (int32_t pin = kFirstDataPin; pin <= kLastDataPin; ++pin) {
        const int row = pin - kFirstDataPin;
        const QString prefix = QStringLiteral("引脚%1").arg(pin);
        // D index is pin − 2: pin 2 shows D0, pin 9 shows D7.
        grid->addWidget(new QLabel(tr("引脚 %1 (D%2)").arg(pin).arg(pin - 2)), row, 0);
        QLabel* role = namedLabel(prefix + QStringLiteral("用途"), roleText(host_.settings, pin));
        role->setMinimumWidth(110);
        grid->addWidget(role, row, 1);
        QPushButton* set = namedButton(prefix + QStringLiteral("置1"), tr("置1"));
        QPushButton* clear = namedButton(prefix + QStringLiteral("置0"), tr("置0"));
        QPushButton* wave = namedButton(prefix + QStringLiteral("方波"), tr("1 Hz 方波"));
        connect(set, &QPushButton::clicked, this,
                [this, pin] { startPinAction(pin, static_cast<int>(PinAction::Set)); });
        connect(clear, &QPushButton::clicked, this,
                [this, pin] { startPinAction(pin, static_cast<int>(PinAction::Clear)); });
        connect(wave, &QPushButton::clicked, this, [this, pin] { startSquareWave(pin); });
        grid->addWidget(set, row, 2);
        grid->addWidget(clear, row, 3);
        grid->addWidget(wave, row, 4);
    }
    return group;
}

QWidget* PortTestWindow::buildPulseGroup() {
    auto* group = new QGroupBox(tr("轴脉冲（会移动机床）"));
    auto* row = new QHBoxLayout(group);
    pulseAxis_ = new QComboBox;
    pulseAxis_->setObjectName(QStringLiteral("脉冲轴"));
    pulseAxis_->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    pulseDirection_ = new QComboBox;
    pulseDirection_->setObjectName(QStringLiteral("脉冲方向"));
    pulseDirection_->addItems({tr("正向"), tr("反向")});
    pulseSteps_ = namedSpin("脉冲步数", 1, 1000000, 400, tr(" 步"));
    pulseRate_ = namedSpin("脉冲频率", 5, 200000, 1000, QStringLiteral(" Hz"));
    QPushButton* send = namedButton(QStringLiteral("脉冲发送"), tr("发送"));
    connect(send, &QPushButton::clicked, this, &PortTestWindow::startPulseTrain);
    row->addWidget(new QLabel(tr("轴")));
    row->addWidget(pulseAxis_);
    row->addWidget(pulseDirection_);
    row->addWidget(pulseSteps_);
    row->addWidget(pulseRate_);
    row->addStretch(1);
    row->addWidget(send);
    return group;
}

// N moves out and back on one axis at a typed speed and acceleration: with a dial indicator
// at the start, a needle that does not come back to zero shows a lost step.
QWidget* PortTestWindow::buildShuttleGroup() {
    auto* group = new QGroupBox(tr("往返测试（会移动机床）"));
    auto* row = new QHBoxLayout(group);
    shuttleAxis_ = new QComboBox;
    shuttleAxis_->setObjectName(QStringLiteral("往返轴"));
    shuttleAxis_->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    shuttleLength_ = namedSpin("往返距离", 1, 1000, 10, QStringLiteral(" mm"));
    shuttleSpeed_ = namedSpin("往返速度", 1, 60000, 600, tr(" mm/分钟"));
    shuttleAccel_ = namedSpin("往返加速度", 0, kMaxRampAccelMmPerS2, 100, QStringLiteral(" mm/s²"));
    shuttleCycles_ = namedSpin("往返次数", 1, 10000, 10, tr(" 次"));
    QPushButton* start = namedButton(QStringLiteral("往返开始"), tr("开始"));
    connect(start, &QPushButton::clicked, this, &PortTestWindow::startShuttle);
    row->addWidget(new QLabel(tr("轴")));
    row->addWidget(shuttleAxis_);
    row->addWidget(shuttleLength_);
    row->addWidget(shuttleSpeed_);
    row->addWidget(shuttleAccel_);
    row->addWidget(shuttleCycles_);
    row->addStretch(1);
    row->addWidget(start);
    return group;
}

void PortTestWindow::startShuttle() {
    ShuttleTest test;
    // The combo's index is taken as the AxisId, in the combo's X, Y, Z order.
    test.axis = static_cast<AxisId>(shuttleAxis_->currentIndex());
    test.lengthMm = shuttleLength_->value();
    test.speedMmPerMin = shuttleSpeed_->value();
    test.accelMmPerS2 = shuttleAccel_->value();
    test.cycles = shuttleCycles_->value();
    // Checked here as well as in startTest, so the counter below is reset only while no job can
    // write it.
    if (!canStart()) return;
    session_->shuttleCycles.store(0);  // no job runs: nobody else writes it
    // Set from startTest's result, so a refused start never reports cycles in refresh.
    shuttleRunning_ = startTest(tr("%1 往返 %2 次").arg(axisName(test.axis)).arg(test.cycles),
                                [test](Machine& m, PortTestSession& s) {
                                    const ShuttleResult r = runShuttle(m, test, s.stop);
                                    // Written only when runShuttle returns; refresh reads them
                                    // after the host is no longer busy.
                                    s.shuttleCycles.store(r.cyclesDone);
                                    s.shuttleBack.store(r.backAtStart);
                                });
}

QWidget* PortTestWindow::buildLatencyGroup() {
    auto* group = new QGroupBox(tr("延迟测试"));
    auto* column = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    latencySeconds_ = namedSpin("延迟时长", 1, 3600, 60, tr(" 秒"));
    latencyLoad_ = new QCheckBox(tr("加负载"));
    latencyLoad_->setObjectName(QStringLiteral("延迟负载"));
    latencyLoad_->setToolTip(tr("测试时另开线程反复读写内存，模拟繁忙的电脑"));
    QPushButton* start = namedButton(QStringLiteral("延迟开始"), tr("开始"));
    connect(start, &QPushButton::clicked, this, &PortTestWindow::startLatencyTest);
    row->addWidget(new QLabel(tr("时长")));
    row->addWidget(latencySeconds_);
    row->addWidget(latencyLoad_);
    row->addStretch(1);
    row->addWidget(start);
    column->addLayout(row);
    latencyResult_ = namedLabel(QStringLiteral("延迟结果"), tr("最大 –  p99.9 –  p99 –"));
    column->addWidget(latencyResult_);
    safeRate_ = namedLabel(QStringLiteral("安全频率"));
    column->addWidget(safeRate_);
    plot_ = new LatencyPlot;
    plot_->setObjectName(QStringLiteral("延迟直方图"));
    column->addWidget(plot_);
    // latencyShown_ is still false here, so this shows only the configured step rates.
    showLatency();
    return group;
}

void PortTestWindow::setStatus(const QString& text) { status_->setText(text); }

bool PortTestWindow::canStart() {
    if (running_) {
        setStatus(tr("%1 进行中：请先停止").arg(runningWhat_));
        return false;
    }
    // A host without a busy callback is treated as never busy.
    if (host_.busy && host_.busy()) {
        setStatus(tr("运动进行中：测试不可用"));
        return false;
    }
    return true;
}

// Returns false with the reason in the status line if canStart fails or startJob refuses; in both
// cases running_ and the stop button stay unchanged.
bool PortTestWindow::startTest(const QString& what,
                               std::function<void(Machine&, PortTestSession&)> body) {
    if (!canStart()) return false;
    // Cleared before the job starts, or a stop from an earlier test would end this one at its
    // first check.
    session_->stop.store(false);
    const std::shared_ptr<PortTestSession> session = session_;
    // The closure copies the shared_ptr, so the job can still reach the session after the window
    // is deleted.
    if (!host_.startJob([session, body = std::move(body)](Machine& m) { body(m, *session); })) {
        setStatus(tr("运动进行中：测试不可用"));
        return false;
    }
    running_ = true;
    runningWhat_ = what;
    stopButton_->setEnabled(true);
    setStatus(what + QStringLiteral(" …"));
    return true;
}

void PortTestWindow::startPinAction(int32_t pin, int action) {
    const auto how = static_cast<PinAction>(action);
    startTest(tr("引脚 %1 %2").arg(pin).arg(how == PinAction::Set ? tr("置1") : tr("置0")),
              [pin, how](Machine& m, PortTestSession&) { writePin(m, pin, how); });
}

void PortTestWindow::startSquareWave(int32_t pin) {
    startTest(tr("引脚 %1 方波").arg(pin), [pin](Machine& m, PortTestSession& s) {
        // napBriefly is handed to the wave as its way to wait between toggles, and s.stop ends it.
        runSquareWave(m, pin, kSquareHalfUs, s.stop, napBriefly);
    });
}

void PortTestWindow::startPulseTrain() {
    PulseTrain train;
    train.axis = static_cast<AxisId>(pulseAxis_->currentIndex());
    // Index 0 (正向) sends +1, and 反向 sends −1.
    train.direction = pulseDirection_->currentIndex() == 0 ? 1 : -1;
    train.steps = pulseSteps_->value();
    train.rateHz = pulseRate_->value();
    if (!canStart()) return;
    session_->stepsMade.store(0);  // no job runs: nobody else writes it
    pulseRunning_ = startTest(tr("%1 %2 %3 步")
                                  .arg(axisName(train.axis), pulseDirection_->currentText())
                                  .arg(train.steps),
                              [train](Machine& m, PortTestSession& s) {
                                  // The count runPulseTrain returns is stored only after the train
                                  // ends or is stopped.
                                  s.stepsMade.store(runPulseTrain(m, train, s.stop));
                              });
}

void PortTestWindow::startLatencyTest() {
    if (!canStart()) return;
    // Cleared only after canStart, so the monitor is never reset while a job writes it.
    session_->latency.reset();  // no job runs: nobody else writes it
    LatencyTestOptions options;
    options.seconds = latencySeconds_->value();
    if (!startTest(tr("延迟测试"), [options](Machine& m, PortTestSession& s) {
            runLatencyJob(m, options, s.latency, s.stop);
        })) {
        return;
    }
    // Set only on a successful start and never cleared, so the last results stay on screen after
    // the test ends.
    latencyShown_ = true;
    // The load runs beside the motion thread (one thread per other core, at least one).
    if (latencyLoad_->isChecked()) load_.start(std::max(1, QThread::idealThreadCount() - 1));
}

// Raises the flag even when no test runs; the next startTest clears it again.
void PortTestWindow::stopTest() {
    session_->stop.store(true);
    load_.stop();
}

// Stops the timer as well, so refresh no longer runs once the dialog is closing.
void PortTestWindow::done(int result) {
    stopTest();
    refreshTimer_.stop();
    QDialog::done(result);
}

void PortTestWindow::showLastRun() {
    // A host without lastRunTiming gets the no-record text.
    const std::optional<TimingHealth> last =
        host_.lastRunTiming ? host_.lastRunTiming() : std::nullopt;
    const QString text = last ? timingSummary(*last) : tr("上次运行：没有加减速运行的记录");
    if (lastRun_->text() != text) lastRun_->setText(text);
}

void PortTestWindow::refresh() {
    showInputs();
    if (latencyShown_) showLatency();
    // A test counts as ended once running_ is set and the host is no longer busy; until then only
    // the live figures update.
    if (!running_ || (host_.busy && host_.busy())) return;
    showLastRun();  // the test that has just ended may have made ramped steps
    running_ = false;
    stopButton_->setEnabled(false);
    load_.stop();
    // A stop flag still set at the end tells a stopped test from one that completed.
    const bool stopped = session_->stop.load();
    QString text = runningWhat_ + (stopped ? tr("：已停止") : tr("：完成"));
    if (pulseRunning_) {
        text += tr("，发送 %1 步").arg(session_->stepsMade.load());
        pulseRunning_ = false;
    }
    if (shuttleRunning_) {
        text += tr("，往返 %1 次").arg(session_->shuttleCycles.load());
        if (!session_->shuttleBack.load()) text += tr("，未回到起点");
        shuttleRunning_ = false;
    }
    setStatus(text);
}

void PortTestWindow::showLatency() {
    // The configured rates are recomputed on every call from the settings in host_.
    const double feedHz = configuredStepRateHz(host_.settings, host_.settings.maxFeedSpeed);
    const double millHz = configuredStepRateHz(host_.settings, host_.settings.maxMillingSpeed);
    const QString configured =
        tr("当前设置：进给 %1 Hz，铣削 %2 Hz").arg(feedHz, 0, 'f', 0).arg(millHz, 0, 'f', 0);
    if (!latencyShown_) {
        safeRate_->setText(tr("安全步进频率 –    ") + configured);
        return;
    }
    // Works from a snapshot, so the GUI reads the monitor once per refresh while the job keeps
    // writing.
    const LatencySummary s = summarize(session_->latency.snapshot());
    latencyResult_->setText(tr("最大 %1 µs   p99.9 %2 µs   p99 %3 µs   样本 %4   已测 %5 / %6 秒")
                                .arg(s.maxUs, 0, 'f', 1)
                                .arg(s.p999Us, 0, 'f', 1)
                                .arg(s.p99Us, 0, 'f', 1)
                                .arg(s.samples)
                                .arg(s.seconds, 0, 'f', 0)
                                .arg(latencySeconds_->value()));
    safeRate_->setText(tr("安全步进频率 %1 Hz    ").arg(s.safeStepRateHz, 0, 'f', 0) + configured);
    // LatencyPlot repaints only when the bins differ from the ones it holds.
    plot_->setHistogram(s.histogram);
}

void openPortTestWindow(QWidget* parent, PortTestHost host) {
    // A QPointer becomes null if the window is deleted while exec() runs, and deleting a null
    // pointer does nothing.
    QPointer<PortTestWindow> window = new PortTestWindow(std::move(host), parent);
    window->exec();
    // Deleting runs the destructor, which raises the stop flag for any test this window started.
    delete window;
}

}  // namespace vorlath
