// MainWindow: assembly, the start-up sequence, motion replay, closing and the status bar.
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleFactory>

#include "core/numbers.h"
#include "ui/main_window/frame_clock.h"
#include "ui/main_window/jog_buttons.h"
#include "ui/main_window/kept_position_offer.h"
#include "ui/main_window/keyboard_jog.h"
#include "ui/main_window/main_menus.h"
#include "ui/main_window/main_window_form.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/main_window/program_check_panel.h"
#include "ui/main_window/readout_panel.h"
#include "ui/main_window/status_bar_presenter.h"
#include "ui/main_window/window_file_controls.h"
#include "ui/view/canvas_widget.h"
#include "ui/view/toolpath_view.h"
#include "ui/view/z_indicator.h"
#include "ui/windows/about_window.h"
#include "ui/windows/help_window.h"
#include "ui/windows/language.h"
#include "ui/windows/language_menu.h"
#include "ui/windows/splash_window.h"
#include "ui/windows/support_window.h"

namespace vorlath {
namespace {

// Marked for translation only; tr is applied when the tips are set, after the splash in
// onMainWindowCreated.
constexpr const char* kEntryTip =
    QT_TRANSLATE_NOOP("vorlath::MainWindow", "此处可以直接输入G代码，按回车键即运行");
constexpr const char* kStartTip = QT_TRANSLATE_NOOP("vorlath::MainWindow", "按此键即运行G代码");
// Used both for the zoom label's text and for the view state's ratio, so the two agree at start.
constexpr float kStartDisplayRatio = 0.1f;  // the view starts at 10 %
// Input status is refreshed ten times a second.
constexpr int kInputRefreshMs = 100;

// The controller takes everything typed as UTF-8 std::string.
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

// The four patterns cover every upper and lower case spelling of the GC extension.
QStringList programFilePatterns() {
    return {QStringLiteral("*.GC"), QStringLiteral("*.gc"), QStringLiteral("*.Gc"),
            QStringLiteral("*.gC")};
}

QString programFileFilter() {
    // Gives "*.GC (*.GC *.gc *.Gc *.gC)".
    return QStringLiteral("*.GC (%1)").arg(programFilePatterns().join(QLatin1Char(' ')));
}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), controller_(services_.controller) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(tr(kMainWindowCaption));
    // The menus exist before resizeClientArea below reads the menu bar's height hint.
    const MainMenus menus = buildMainMenus(menuBar());
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client);
    form_ = std::make_unique<MainWindowForm>(client, controller_.session().machine().state);
    status_ = std::make_unique<StatusBarPresenter>(form_->statusBar, form_->readoutGroup);
    // Keyboard jogs go through holdJog; explainRefusal words any refusal with the action name 点动
    // and the axis.
    keyboard_ = std::make_unique<KeyboardJog>(controller_, [this](AxisId axis, int direction) {
        explainRefusal(controller_.holdJog(axis, direction), QT_TR_NOOP("点动"), axis);
    });  // a held key jogs until released where a ramp is on, else as a click does
    fileControls_ = std::make_unique<WindowFileControls>(*this);
    connectControls();
    connectMenus(menus);
    // Built after the controls and menus are connected; its items go into the View menu after the
    // built-in ones.
    checkPanel_ =
        std::make_unique<ProgramCheckPanel>(*this, *form_->statusBar, *form_->canvas, *form_->view);
    checkPanel_->addViewItems(*menus.view);
    checkPanel_->onRunFromLine([this](int32_t line) { runFromLine(line); });
    controller_.onJobStarted([this](MotionJob job) {
        // Claim jobs return early: they neither reach the check panel nor withdraw the
        // kept-position question.
        if (job == MotionJob::Claim) return;
        checkPanel_->motionStarted(job == MotionJob::Program);
        if (positionOffer_ != nullptr) positionOffer_->withdraw();  // the machine moves from 0
        refreshPauseState();
    });
    // Hands the view, the Z indicator and the readouts to display_, which the destructor detaches
    // again.
    display_.attach(form_->view.get(), form_->zIndicator.get(), form_->readouts.get());
    // The jog keys, whichever control has the focus, and the client area's Resize (which
    // runs layoutMainWindow); one filter on the application sees both, so the client area
    // needs none.
    qApp->installEventFilter(this);
    move(50, 50);
    // Asks for the client area's size; the window is not yet shown, so resizeClientArea adds the
    // menu bar's height.
    resizeClientArea(QSize(kClientFormWidth, kClientFormHeight));
}

MainWindow::~MainWindow() {
    // Undoes the constructor's hooks before the members go: the job callback captures this, and
    // the filter is application-wide.
    controller_.onJobStarted(nullptr);
    qApp->removeEventFilter(this);
    display_.detach();
}

// The boxes send what the operator types to the controller; the controller's state is what
// Start, Enter and 从此行开始 use.
void MainWindow::connectControls() {
    const MainWindowForm& f = *form_;
    connect(f.supportButton, &QPushButton::clicked, this, [this] { openSupportWindow(this); });
    for (std::size_t i = 0; i < kJogButtons.size(); ++i) {
        const JogButton& jog = kJogButtons[i];
        connect(f.jogButtons[i], &QPushButton::clicked, this,
                [this, &jog] { requestJog(jog.axis, jog.direction); });
    }
    connect(f.jogDistanceBox, &QComboBox::activated, this, [this](int item) {
        // The bounds check turns away an index of -1 or one beyond kJogDistanceItems.
        if (item >= 0 && item < int(kJogDistanceItems.size())) {
            controller_.chooseJogDistance(kJogDistanceItems[std::size_t(item)]);
        }
    });
    connect(f.keyboardSwitch, &QCheckBox::toggled, this,
            [this](bool on) { controller_.setKeyboardJog(on); });
    connect(f.startButton, &QPushButton::clicked, this, &MainWindow::startProgram);
    connect(f.stopButton, &QPushButton::clicked, this, &MainWindow::stopProgram);
    connect(f.originButton, &QPushButton::clicked, this, &MainWindow::onReturnToOrigin);
    connect(f.zeroButton, &QPushButton::clicked, this, &MainWindow::onZeroReadouts);
    connect(f.emergencyButton, &QPushButton::clicked, this, &MainWindow::emergencyStop);
    connect(f.pauseButton, &QPushButton::clicked, this,
            [this] { explainRefusal(controller_.pauseOrResume()); });
    connect(&FrameClock::shared(), &FrameClock::replay, this, &MainWindow::replayMotion);
    connect(f.entryBox, &RawLineEdit::enterPressed, this, &MainWindow::onEntryEnter);
    connect(f.entryBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Each edit sends a new shared, immutable string, so the controller can keep one while the
        // box changes again.
        controller_.setEntryLine(std::make_shared<const std::string>(utf8(text)));
    });
    connect(f.fileNameBox, &QLineEdit::textEdited, this,
            [this](const QString& text) { controller_.setFileName(utf8(text)); });
    connect(f.lineNumberBox, &QLineEdit::textEdited, this,
            [this](const QString& text) { controller_.setLineNumberText(utf8(text)); });
    // textChanged, unlike the textEdited of the other boxes, also fires on setText, so the "1"
    // written in initialiseState reaches onScaleChanged.
    connect(f.scaleBox, &QLineEdit::textChanged, this, &MainWindow::onScaleChanged);
    f.view->bindControls(f.zoomSlider, f.zoomLabel, f.horizontalBar, f.verticalBar);
    connect(f.view.get(), &ToolpathView::cleared, this,
            [this] { display_.discardPlots(controller_.session().published()); });
    // Polls from construction on, before the start-up sequence runs.
    inputTimer_.setInterval(kInputRefreshMs);
    connect(&inputTimer_, &QTimer::timeout, this, &MainWindow::refreshInputStatus);
    inputTimer_.start();
}

void MainWindow::connectMenus(const MainMenus& m) {
    // One helper connects every item; each slot is a lambda with no arguments.
    const auto on = [this](QAction* action, auto slot) {
        connect(action, &QAction::triggered, this, slot);
    };
    on(m.open, [this] { openProgram(OpenSource::Menu); });
    on(m.import, [this] { importProgram(); });
    on(m.runFromLine, [this] { askRunFromLine(); });
    on(m.close, [this] { closeProgram(); });
    on(m.exit, [this] { exitProgram(); });
    on(m.zoomIn, [this] { onToolbarButton(ToolbarButtonId::ZoomIn); });
    on(m.zoomOut, [this] { onToolbarButton(ToolbarButtonId::ZoomOut); });
    on(m.refresh, [this] { refreshView(); });
    on(m.settings, [this] { openSettings(); });
    on(m.portTest, [this] { openPortTest(this); });
    on(m.home, [this] { explainRefusal(controller_.startHoming(), QT_TR_NOOP("回零")); });
    on(m.touchOff, [this] { explainRefusal(controller_.startTouchOff(), QT_TR_NOOP("对刀")); });
    // While the position is unknown, asks once; yes is the position found.
    on(m.confirmPosition, [this] {
        // Does nothing while the position is known, and nothing on No.
        if (!controller_.positionUnknown()) return;
        if (!askPositionKnown(this, controller_.homesToSwitches())) return;
        controller_.confirmPosition();
        // Refreshes at once rather than waiting up to 100 ms for the input timer.
        refreshInputStatus();
    });
    on(m.help, [this] { openHelpWindow(this); });
    on(m.language, [this] { askInterfaceLanguage(this, languageConfigPath()); });
    on(m.about, [this] { openAboutWindow(this); });
    for (std::size_t i = 0; i < form_->toolbarActions.size(); ++i) {
        if (QAction* action = form_->toolbarActions[i]) {
            // The toolbar action's index is its ToolbarButtonId; empty slots get no connection.
            on(action, [this, i] { onToolbarButton(static_cast<ToolbarButtonId>(i)); });
        }
    }
}

void MainWindow::resizeClientArea(QSize size) {
    // Once shown, the window changes by the client's size difference, keeping the frame and bars
    // as they are: a client of 800×600 asked to be 900×600 widens the window by 100.
    if (isVisible() && form_->client->size().isValid()) {
        resize(this->size() + (size - form_->client->size()));
    } else {
        // Before the window shows, the client's size is not used; the asked height gains the menu
        // bar's hinted height.
        resize(size.width(), size.height() + menuBar()->sizeHint().height());
    }
}

// Run from eventFilter each time the client area is resized.
void MainWindow::layoutMainWindow() { form_->layout(); }

QWidget* MainWindow::clientArea() const { return form_->client; }
ReadoutPanel& MainWindow::readouts() { return *form_->readouts; }
ToolpathView& MainWindow::toolpathView() { return *form_->view; }
ZIndicator& MainWindow::zIndicator() { return *form_->zIndicator; }
ApproachOverlay& MainWindow::approachOverlay() { return *form_->approach; }
KeyState& MainWindow::keyState() { return keyboard_->keys(); }

// ---- Start-up -------------------------------------------------------------------------

void MainWindow::onMainWindowCreated() {
    // The start-up picture comes first; nothing else runs until it is gone.
    if (services_.showSplash) {
        // A splash given by the services replaces runSplash; either way initialiseState runs only
        // once it returns.
        services_.showSplash(this);
    } else {
        runSplash(this);
    }
    initialiseState();
    // The keyboard needs no set-up: it is this window's own key events (see eventFilter).
    form_->entryBox->setToolTip(tr(kEntryTip));
    form_->startButton->setToolTip(tr(kStartTip));
    // The Z indicator's sprite is made here, after initialiseState.
    form_->zIndicator->createSprite();

    controller_.claimPort();  // the status bar shows the port once the motion thread holds it
    // Asked after the port claim; a job started before the answer withdraws the question through
    // the constructor's onJobStarted hook.
    offerKeptPosition();
    // Set before the signal, so its slots see start-up as finished.
    startUpFinished_ = true;
    emit startUpFinishedSignal();
}

// The controller's start-up (settings, machine record, jog distance), then the controls
// show it: readouts 0, the view at 10 %, scale 1, the first jog distance.
void MainWindow::initialiseState() {
    // Sets the Fusion style for the whole application, not only this window.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    controller_.startUp();
    // The readouts start at 0 before the view and boxes are set.
    onZeroReadouts();
    form_->zoomLabel->setText(zoomLabelText(kStartDisplayRatio));
    ToolpathViewState& v = form_->view->state();
    v.displayRatio = kStartDisplayRatio;
    // setText fires textChanged, so onScaleChanged sees a scale of 1.
    form_->scaleBox->setText(QStringLiteral("1"));
    form_->jogDistanceBox->setCurrentIndex(0);
    // An 800×600 canvas puts the origin at (400, 300); pixelOf then draws the machine's 0,0 at
    // height 600 - 300 = 300, the middle.
    v.viewOriginX = truncateToInt32(form_->canvas->width() / 2.0);  // the canvas's centre
    v.viewOriginY = truncateToInt32(form_->canvas->height() / 2.0);
    v.crosshairX = 0;
    v.crosshairY = 0;
}

// ---- Closing ---------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!controller_.requestClose()) {
        // The motion ends at its next step; onMotionEnded closes again once it has.
        event->ignore();
        return;
    }
    // The poll timer stops before the keys are released, so no poll can ask for a jog after the
    // release.
    keyboard_->stop();
    keyboard_->releaseAll();
    // The check panel is shut down only when the close goes ahead.
    checkPanel_->shutdown();
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (!isActiveWindow()) keyboard_->releaseAll();  // a key let go elsewhere stays unseen
    }
    QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
            // Only the client area's resize lays out the form; other widgets' resizes pass on.
            if (watched == form_->client) layoutMainWindow();
            break;
        case QEvent::ToolTip:
            // Toolbar buttons without a tooltip of their own show none (not their caption).
            if (watched->property(kNoToolTipProperty).toBool()) return true;
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Keys are taken only from widgets in this window while it is active, so other windows
            // and dialogs keep theirs.
            if (widget != nullptr && widget->window() == this && isActiveWindow()) {
                auto* key = static_cast<QKeyEvent*>(event);
                // Escape is an emergency stop from any control; its release is swallowed too, so
                // the focused control sees neither half.
                if (key->key() == Qt::Key_Escape) {
                    if (event->type() == QEvent::KeyPress) emergencyStop();
                    return true;
                }
                // Pause pauses the motion on its press; its release is swallowed in the same way.
                if (key->key() == Qt::Key_Pause) {
                    if (event->type() == QEvent::KeyPress) pauseMotion();
                    return true;
                }
                // Any other key goes to the keyboard jog, which takes only jog keys, only while
                // keyboard jogging is on and the focus is not a text field.
                return keyboard_->handleKey(key, event->type() == QEvent::KeyPress);
            }
            break;
        }
        default:
            break;
    }
    // Everything not taken above goes on to its target.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vorlath
