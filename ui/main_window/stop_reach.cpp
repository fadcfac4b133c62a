// StopReach: Escape as the immediate stop from every window, and 急停 over modal windows.
#include "ui/main_window/stop_reach.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace vorlath {
namespace {

// Often enough that the stand-in appears and goes with the motion without the operator
// noticing a lag; cheap, and only while a modal window is open.
constexpr int kFollowMs = 50;

bool isEscape(QEvent* event) { return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape; }

}  // namespace

StopReach::StopReach(QPushButton& stopButton, std::function<bool()> moving,
                     std::function<void()> stop)
    : stopButton_(stopButton), moving_(std::move(moving)), stop_(std::move(stop)) {
    poll_.setInterval(kFollowMs);
    connect(&poll_, &QTimer::timeout, this, &StopReach::follow);
    qApp->installEventFilter(this);
}

StopReach::~StopReach() {
    qApp->removeEventFilter(this);
    delete standIn_;
}

QPushButton* StopReach::standIn() const {
    return standIn_ != nullptr && standIn_->isVisible() ? standIn_.data() : nullptr;
}

bool StopReach::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed, so that no shortcut of the window takes Escape before it arrives.
            if (isEscape(event) && moving_()) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (isEscape(event) && moving_()) {
                stop_();
                return true;
            }
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // A window opening or closing may make a modal window the active one or end it;
            // look once the change has settled.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                watched != standIn_) {
                QTimer::singleShot(0, this, &StopReach::follow);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void StopReach::follow() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        poll_.stop();
    else if (!poll_.isActive())
        poll_.start();
    const bool wanted =
        modal != nullptr && modal != stopButton_.window() && stopButton_.isVisible() && moving_();
    if (!wanted) {
        if (standIn_ != nullptr) standIn_->hide();
        return;
    }
    if (standIn_ == nullptr || standIn_->parentWidget() != modal) {
        delete standIn_;
        standIn_ = makeStandIn(modal);
    }
    const QRect over(stopButton_.mapToGlobal(QPoint(0, 0)), stopButton_.size());
    if (standIn_->geometry() != over) standIn_->setGeometry(over);
    if (!standIn_->isVisible()) standIn_->show();
    standIn_->raise();
}

// A frameless tool window of the modal window: windows that belong to the modal window are
// the ones it does not block. It takes no focus, so typing in the modal window goes on.
QPushButton* StopReach::makeStandIn(QWidget* modal) {
    auto* button = new QPushButton(stopButton_.text(), modal);
    button->setObjectName(QString::fromUtf8(kStopStandInName));
    button->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    button->setAttribute(Qt::WA_ShowWithoutActivating);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(stopButton_.font());
    button->setToolTip(stopButton_.toolTip());
    connect(button, &QPushButton::clicked, this, [this] { stop_(); });
    return button;
}

}  // namespace vorlath
