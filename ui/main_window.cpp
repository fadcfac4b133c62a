// MainWindow: start-up sequence, handlers, the close guard and the status bar.
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleFactory>

#include "core/manual_motion.h"
#include "core/numbers.h"
#include "core/start_up_reset.h"
#include "platform/port_router.h"
#include "ui/canvas_widget.h"
#include "ui/frame_clock.h"
#include "ui/jog_buttons.h"
#include "ui/kept_position_offer.h"
#include "ui/lower_layer_texts.h"
#include "ui/main_window_raw_line_edit.h"
#include "ui/main_window_texts.h"
#include "ui/operator_notices.h"
#include "ui/program_check_panel.h"
#include "ui/program_file_dialog.h"
#include "ui/readout_panel.h"
#include "ui/toolpath_view.h"
#include "ui/typing_guard.h"
#include "ui/window_display.h"
#include "ui/window_file_controls.h"
#include "ui/z_indicator.h"

namespace vorlath {
namespace {

constexpr const char* kEntryTip =
    QT_TRANSLATE_NOOP("vorlath::MainWindow", "此处可以直接输入G代码，按回车键即运行");
constexpr const char* kStartTip = QT_TRANSLATE_NOOP("vorlath::MainWindow", "按此键即运行G代码");
constexpr float kStartDisplayRatio = 0.1f;  // the view starts at 10 %
constexpr int kNoticeMs = 6000;             // how long a status-bar notice stays

// The window's jog keys and their codes for the keyboard device.
std::optional<JogKey> jogKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Up:
            return JogKey::Up;
        case Qt::Key_Down:
            return JogKey::Down;
        case Qt::Key_Left:
            return JogKey::Left;
        case Qt::Key_Right:
            return JogKey::Right;
        case Qt::Key_PageUp:
            return JogKey::PageUp;
        case Qt::Key_PageDown:
            return JogKey::PageDown;
        default:
            return std::nullopt;
    }
}

}  // namespace

// "端口 888 (0x378)".
static QString portLabel(int32_t address) {
    return MainWindow::tr("端口 %1 (0x%2)")
        .arg(address)
        .arg(QString::number(static_cast<uint32_t>(address), 16).toUpper());
}

// "端口 888 (0x378)：…" for the backend the router published.
static QString backendStatusText(const PublishedPortBackend& backend) {
    const QString port = portLabel(backend.address);
    switch (backend.kind) {
        case PortBackendKind::Ppdev:
            return port + MainWindow::tr("：并口 ") + QString::fromStdString(backend.name);
        case PortBackendKind::DirectIo:
            return port + MainWindow::tr("：直接 I/O");
        case PortBackendKind::Simulated:
            return port + MainWindow::tr("：模拟端口（不驱动硬件）");
        case PortBackendKind::None:
            break;
    }
    return port + MainWindow::tr("：无端口");
}

QStringList programFilePatterns() {
    return {QStringLiteral("*.GC"), QStringLiteral("*.gc"), QStringLiteral("*.Gc"),
            QStringLiteral("*.gC")};
}

QString programFileFilter() {
    return QStringLiteral("*.GC (%1)").arg(programFilePatterns().join(QLatin1Char(' ')));
}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), session_(services_.session) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(tr(kMainWindowCaption));
    buildMenuBar();
    buildClientArea();
    fileControls_ = std::make_unique<WindowFileControls>(*this);
    connectControls();
    buildSwitchControls(machineMenu_);
    checkPanel_ = std::make_unique<ProgramCheckPanel>(*this, *statusBar_, *canvas_, *view_);
    checkPanel_->addViewItems(*menuBar()->actions().at(1)->menu());  // 视图(&V)
    checkPanel_->onRunFromLine([this](int32_t line) { runFromLine(line); });
    session_.onJobStarted([this](MotionJob job) {
        if (job == MotionJob::Claim) return;
        checkPanel_->motionStarted(job == MotionJob::Program);
        if (positionOffer_ != nullptr) positionOffer_->withdraw();  // the machine moves from 0
        refreshPauseState();
    });
    display_.attach(view_.get(), zIndicator_.get(), readouts_.get());
    // The jog keys, whichever control has the focus, and the client area's Resize (which
    // runs layoutMainWindow); one filter on the application sees both, so client_ needs none.
    qApp->installEventFilter(this);
    move(50, 50);
    resizeClientArea(QSize(kClientFormWidth, kClientFormHeight));
}

MainWindow::~MainWindow() {
    session_.onJobStarted(nullptr);
    qApp->removeEventFilter(this);
    display_.detach();
}

void MainWindow::connectControls() {
    connect(supportButton_, &QPushButton::clicked, this, &MainWindow::openSupport);
    for (std::size_t i = 0; i < kJogButtons.size(); ++i) {
        const JogButton& jog = kJogButtons[i];
        connect(jogButtons_[i], &QPushButton::clicked, this,
                [this, &jog] { onJogButton(jog.axis, jog.direction); });
    }
    connect(jogDistanceBox_, &QComboBox::activated, this, &MainWindow::onJogDistanceChosen);
    connect(&keyboardTimer_, &QTimer::timeout, this, &MainWindow::pollKeyboard);
    connect(startButton_, &QPushButton::clicked, this, &MainWindow::startProgram);
    connect(stopButton_, &QPushButton::clicked, this, &MainWindow::stopProgram);
    connect(originButton_, &QPushButton::clicked, this, &MainWindow::onReturnToOrigin);
    connect(zeroButton_, &QPushButton::clicked, this, &MainWindow::onZeroReadouts);
    connect(emergencyButton_, &QPushButton::clicked, this, &MainWindow::emergencyStop);
    connect(pauseButton_, &QPushButton::clicked, this, &MainWindow::onPauseButton);
    connect(&FrameClock::shared(), &FrameClock::replay, this, &MainWindow::replayMotion);
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(kNoticeMs);
    connect(&noticeTimer_, &QTimer::timeout, notice_, &QLabel::clear);
    connect(entryBox_, &RawLineEdit::enterPressed, this, &MainWindow::onEntryEnter);
    connect(scaleBox_, &QLineEdit::textChanged, this, &MainWindow::onScaleChanged);
    view_->bindControls(zoomSlider_, zoomLabel_, horizontalBar_, verticalBar_);
    connect(view_.get(), &ToolpathView::cleared, this,
            [this] { display_.discardPlots(session_.published()); });
}

void MainWindow::resizeClientArea(QSize size) {
    if (isVisible() && client_->size().isValid()) {
        resize(this->size() + (size - client_->size()));
    } else {
        resize(size.width(), size.height() + menuBar()->sizeHint().height());
    }
}

// ---- Start-up -------------------------------------------------------------------------

void MainWindow::onMainWindowCreated() {
    // The start-up picture comes first; nothing else runs until it is gone.
    if (services_.showSplash) {
        services_.showSplash(this);
    } else {
        showDefaultSplash();
    }
    initialiseState();
    // The keyboard needs no set-up: it is this window's own key events (see eventFilter).
    entryBox_->setToolTip(tr(kEntryTip));
    startButton_->setToolTip(tr(kStartTip));
    zIndicator_->createSprite();

    session_.claimPort();  // the status bar shows the port once the motion thread holds it
    offerKeptPosition();
    startUpFinished_ = true;
    emit startUpFinishedSignal();
}

void MainWindow::initialiseState() {
    MachineState& s = session_.machine().state;  // idle: the window's
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    PortSettings settings;
    if (!loadPortSettings(services_.settingsFile, settings)) {
        settingsFileMissing_ = !QFileInfo::exists(
            QFile::decodeName(QByteArray::fromStdString(services_.settingsFile.settingsPath)));
    }
    noteSettingsRefusal();
    if (services_.settingsFile.refusal) settings = PortSettings{};
    // The machine starts at X/Y 0 with scale 1, the loaded step delay and step sizes, and
    // every position 0. The widget settings below neither read nor change those fields
    // (the scale box's "1" writes scale 1 again), so their order does not matter.
    session_.adoptSettings(settings);
    resetForStartUp(s, 1.0f);
    onZeroReadouts();
    zoomLabel_->setText(zoomLabelText(kStartDisplayRatio));
    view_->state().displayRatio = kStartDisplayRatio;
    scaleBox_->setText(QStringLiteral("1"));
    const std::string_view startDistance = kJogDistanceItems.front();  // "0.01"
    jogDistanceBox_->setCurrentText(
        QString::fromUtf8(startDistance.data(), qsizetype(startDistance.size())));
    onJogDistanceChosen();
    ToolpathViewState& v = view_->state();  // the view's origin at the canvas's centre
    v.viewOriginX = truncateToInt32(canvas_->width() / 2.0);
    v.viewOriginY = truncateToInt32(canvas_->height() / 2.0);
    v.crosshairX = 0;
    v.crosshairY = 0;
}

// ---- Handlers -------------------------------------------------------------------------

void MainWindow::onScaleChanged() {
    const QByteArray text = scaleBox_->text().toUtf8();
    const std::string_view typed(text.constData(), text.size());
    // A text that is no number would give scale 0 and squash every X/Y move to a point.
    if (!beginsWithNumber(typed)) {
        showNotice(scaleNotANumberNotice(session_.scaleInForce()));
        return;
    }
    const float scale = toStoredFloat(toNumber(typed));
    // What was read, while it needs saying; a text that has become plain takes its notice away.
    const QString read = scaleReadNotice(typed, scale);
    if (!read.isEmpty()) {
        showNotice(read);
    } else if (!scaleNotice_.isEmpty() && noticeText() == scaleNotice_) {
        notice_->clear();
    }
    scaleNotice_ = read;
    if (session_.setScale(scale)) showNotice(tr("运动进行中：新的比例在运动结束后生效"));
}

void MainWindow::onToolbarButton(ToolbarButtonId button) {
    switch (button) {
        case ToolbarButtonId::Open:
            openProgram(OpenSource::Toolbar);
            break;
        case ToolbarButtonId::ZoomIn:
            view_->zoomIn();
            break;
        case ToolbarButtonId::ZoomOut:
            view_->zoomOut();
            break;
        case ToolbarButtonId::Settings:
            openSettings();
            break;
        case ToolbarButtonId::Save:
        case ToolbarButtonId::FileSeparator:
        case ToolbarButtonId::ViewSeparator:
            break;  // "保存" and the separators: no action
    }
}

void MainWindow::exitProgram() { close(); }

void MainWindow::refreshView() { view_->clearCanvas(); }

void MainWindow::openProgram(OpenSource source) {
    OpenResult opened = OpenResult::Cancelled;
    if (explainRefusal(session_.openProgram(*fileControls_, opened), QT_TR_NOOP("打开文件")))
        return;
    const MachineState& s = session_.machine().state;  // idle: the window's
    if (opened == OpenResult::Opened || opened == OpenResult::OpenFailed) {
        fileNameBox_->setRawText(session_.runner().fileName);
        const std::string caption = programCaption(source, fileNameBox_->rawText());
        setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    }
    // The check runs from a copy of the machine record: nothing moves while idle.
    if (opened == OpenResult::Opened) checkPanel_->programOpened(fileNameBox_->rawText(), s);
    if (opened == OpenResult::OpenFailed) checkPanel_->programOpened({}, s);
}

void MainWindow::startProgram() {
    if (explainRefusal(session_.busy() ? Refusal::Busy : Refusal::None)) return;
    // The question is modal: a motion may have started while it was open.
    if (!checkPanel_->confirmStart()) return;
    explainRefusal(session_.startProgram(entryBox_->sharedRawText(), fileNameBox_->rawText()));
}

void MainWindow::stopProgram() {
    session_.stopProgram();
    refreshPauseState();  // a paused run ends here
}

void MainWindow::emergencyStop() {
    keys_.releaseAll();  // a held jog key must not start the next jog straight away
    session_.emergencyStop();
    refreshPauseState();
}

void MainWindow::onEntryEnter() {
    explainRefusal(session_.enterLine(entryBox_->sharedRawText(), fileNameBox_->rawText()));
}

void MainWindow::onJogButton(AxisId axis, int direction) { requestJog(axis, direction); }

void MainWindow::onJogDistanceChosen() {
    const QByteArray text = jogDistanceBox_->currentText().toUtf8();
    jogDistance_ = jogDistanceFromText(std::string_view(text.constData(), text.size()));
}

void MainWindow::onReturnToOrigin() {
    explainRefusal(session_.returnToOrigin(readouts_->model().values()));
}

void MainWindow::onZeroReadouts() {
    zeroReadouts(display_);
    readouts_->flush();
}

// A tick of 时钟1, or a jog key that has just gone down. At most one keyboard jog is under
// way at a time: a key held through a long jog adds none, a key released adds none after.
void MainWindow::pollKeyboard() {
    pollKeyboardJog(
        keys_, keyboardSwitch_->isChecked(), session_.jogBusy(),
        [this](const KeyboardJogKey& key) {
            requestJog(key.axis, key.direction);
            return JogResult::Done;
        },
        [this](int32_t periodMs) {
            // setInterval re-registers a running timer: only on a change.
            if (keyboardTimer_.interval() != periodMs) keyboardTimer_.setInterval(periodMs);
            if (!keyboardTimer_.isActive()) keyboardTimer_.start();
        });
}

// Feeds the keyboard device. While keyboard control is ticked the jog keys are taken from
// the focused control, so an arrow key does not also step the jog-distance list or move
// the focus while it jogs. In a text field they are the field's and never jog; a release
// there still lets go of a key pressed before the focus moved.
bool MainWindow::handleJogKey(QKeyEvent* event, bool pressed) {
    const std::optional<JogKey> key = jogKeyOf(event->key());
    if (!key) return false;
    const bool typing = takesTypedKeys(QApplication::focusWidget());
    if (pressed) {
        if (typing) return false;
        if (keys_.press(*key, event->isAutoRepeat())) pollKeyboard();
    } else {
        keys_.release(*key, event->isAutoRepeat());
    }
    return !typing && keyboardSwitch_->isChecked();
}

// ---- Motion and closing ---------------------------------------------------------------

bool MainWindow::explainRefusal(Refusal refusal, const char* action, AxisId axis) {
    switch (refusal) {
        case Refusal::None:
            return false;
        case Refusal::InsideJog:
            return true;
        case Refusal::Busy:
            showNotice(action != nullptr ? refusedDuringMotionNotice(tr(action).toStdString())
                                         : tr("运动进行中：请等它结束，或按急停（Esc）"));
            return true;
        case Refusal::NoUsableAxis:
            showNotice(noUsableAxisNotice());
            return true;
        case Refusal::UnusableAxis:
            showNotice(unusableAxisNotice(axis));
            return true;
        case Refusal::EStop:
            showNotice(tr("急停输入有效：禁止一切运动"));
            return true;
        case Refusal::LimitActive:
            showNotice(tr("限位开关已触发：程序不能开始，请先移开"));
            return true;
        case Refusal::Paused:
            showNotice(tr("程序已暂停：请按继续，或按停止结束这次运行"));
            return true;
    }
    return true;
}

void MainWindow::noticeJobResult(const JobOutcome& outcome) {
    QString text;
    if (outcome.run) text = runNotice(*outcome.run);
    if (outcome.move) text = moveNotice(*outcome.move);
    if (outcome.jog) text = jogNotice(*outcome.jog, outcome.jogAxis, session_.machine().state);
    if (outcome.timing) {
        const QString timing = timingNotice(*outcome.timing);
        if (!timing.isEmpty())
            text = text.isEmpty() ? timing : text + QStringLiteral("  ") + timing;
    }
    if (!text.isEmpty()) showNotice(text);
}

void MainWindow::postMotionEnd(MainWindow* window, const JobEnd& end) {
    QMetaObject::invokeMethod(
        window, [window, end] { window->onMotionEnded(end); }, Qt::QueuedConnection);
}

void MainWindow::onMotionEnded(const JobEnd& end) {
    const std::optional<JobOutcome> outcome = session_.finishJob(end);
    if (!outcome) return;
    display_.replay(session_.published(), SIZE_MAX);  // everything, before idle
    replayMotion();
    readouts_->flush();
    refreshPortStatus();
    noticeJobResult(*outcome);
    noticeInputStop(*outcome);
    refreshPauseState();
    if (outcome->run) {
        checkPanel_->showRunEnd(runOutcome(*outcome->run, outcome->emergencyStopped,
                                           session_.machine().state.lineNumber),
                                lineNumberBox_->rawText());
    }
    if (outcome->emergencyStopped) showNotice(tr("急停：运动已在当前一步停下"));
    if (outcome->closeNow) QTimer::singleShot(0, this, &QWidget::close);
}

// A jog now (idle), at the next step of the running move, or refused inside a jog.
void MainWindow::requestJog(AxisId axis, int direction) {
    explainRefusal(session_.jog(axis, direction, jogDistance_), QT_TR_NOOP("点动"), axis);
}

void MainWindow::replayMotion() {
    display_.replay(session_.published());
    if (services_.portRouter != nullptr) refreshPortStatus();  // a new port claimed mid-run
    // The entry text may be a whole program line of any length: the box shares it with the
    // motion thread.
    std::shared_ptr<const std::string> text;
    PublishedDisplay& published = session_.published();
    if (published.entryText.takeIfChanged(text)) entryBox_->shareRawText(text);
    std::string number;
    if (published.lineNumberText.takeIfChanged(number)) lineNumberBox_->setRawText(number);
    checkPanel_->showRunProgress(session_.programRunning(), lineNumberBox_->rawText());
}

void MainWindow::showNotice(const QString& text) {
    notice_->setText(text);
    noticeTimer_.start();
}

QString MainWindow::noticeText() const { return notice_->text(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!session_.requestClose()) {
        // The motion ends at its next step; onMotionEnded closes again once it has.
        event->ignore();
        return;
    }
    keyboardTimer_.stop();
    keys_.releaseAll();
    checkPanel_->shutdown();
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (!isActiveWindow()) keys_.releaseAll();  // a key let go elsewhere stays unseen
    }
    QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
            if (watched == client_) layoutMainWindow();
            break;
        case QEvent::ToolTip:
            // Toolbar buttons without a tooltip of their own show none (not their caption).
            if (watched->property(kNoToolTipProperty).toBool()) return true;
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->window() == this && isActiveWindow()) {
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Escape) {
                    if (event->type() == QEvent::KeyPress) emergencyStop();
                    return true;
                }
                if (key->key() == Qt::Key_Pause) {
                    if (event->type() == QEvent::KeyPress) pauseMotion();
                    return true;
                }
                return handleJogKey(static_cast<QKeyEvent*>(event),
                                    event->type() == QEvent::KeyPress);
            }
            break;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Program file dialog ----------------------------------------------------------------

void MainWindow::setProgramFileChooser(std::function<std::optional<std::string>()> chooser) {
    chooseFile_ = std::move(chooser);
}

std::optional<std::string> MainWindow::showProgramFileDialog() {
    const QString current = QFile::decodeName(QByteArray::fromStdString(fileNameBox_->rawText()));
    const QString folder = programDialogFolder(
        current, rememberedProgramFolder(), installedSamplesFolder(),
        QFile::decodeName(QByteArray::fromStdString(services_.settingsFile.programFolder)));
    // The filter shows as "*.GC"; its four spellings of the extension stay out of sight.
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), folder, programDialogFilters(), nullptr,
                                     QFileDialog::HideNameFilterDetails);
    if (path.isEmpty()) return std::nullopt;
    rememberProgramFolder(QFileInfo(path).absolutePath());
    return QFile::encodeName(path).toStdString();
}

// ---- Status bar -------------------------------------------------------------------------

// A refused CNC.ini is named in the status bar for as long as it stays refused.
void MainWindow::noteSettingsRefusal() {
    const std::optional<SettingsRefusal>& refusal = services_.settingsFile.refusal;
    settingsRefusal_ = refusal
                           ? tr("设置被拒绝：%1").arg(QString::fromStdString(refusalText(*refusal)))
                           : QString();
}

QString MainWindow::portStatusText() const {
    QString text;
    if (services_.portRouter == nullptr) {
        // The window's record of the settings it handed over: the machine's own may be
        // changing on the motion thread.
        text = portLabel(session_.settingsInForce().portAddress);
    } else {
        // What the motion thread claimed; safe to read while it writes the port.
        const PublishedPortBackend backend = services_.portRouter->publishedBackend();
        text = backend.address == 0 ? tr("端口地址为 0：不输出到任何端口")
                                    : backendStatusText(backend);
    }
    if (settingsFileMissing_) text += QStringLiteral("    ") + missingSettingsFileText();
    if (!settingsRefusal_.isEmpty()) text += QStringLiteral("    ") + settingsRefusal_;
    // Written by the motion thread before its first job: read only once a job has ended.
    if (session_.hasReported() && services_.realtimeGrant != nullptr) {
        const QString granted = realtimeText(*services_.realtimeGrant);
        if (!granted.isEmpty()) text += QStringLiteral("    ") + granted;
    }
    return text;
}

void MainWindow::refreshPortStatus() {
    // Before the start-up has read the settings there is no port to speak of.
    if (!startUpFinished_) return;
    QString text = portStatusText();
    if (text == shownPortStatus_) return;
    shownPortStatus_ = text;
    portStatus_->setText(shownPortStatus_);
}

}  // namespace vorlath
