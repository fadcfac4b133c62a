// The start-up picture window.
#include "ui/windows/splash_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "ui/windows/dialog_fonts.h"

namespace vorlath {

namespace {
// The 310 x 35 progress animation is drawn into its 216 x 24 box (the proportions differ
// by under 2%).
constexpr QRect kProgressBox{104, 296, 216, 24};
// The label box starts at y 320, right where the progress box ends (296 + 24), so the text sits
// directly under the animation.
constexpr QRect kLabelBox{152, 320, 144, 32};
constexpr int kLabelFontPx = 16;
}  // namespace

SplashWindow::SplashWindow(QWidget* parent, int periodMs, const QString& picturePath)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    initDialogResources();
    setModal(true);
    resize(kSplashFormSize);
    move(kSplashFormPos);

    progressBox_ = new QLabel(this);
    progressBox_->setObjectName(QStringLiteral("图片框1"));
    progressBox_->setGeometry(kProgressBox);
    progress_ = new QMovie(QString::fromLatin1(kProgressAnimation), QByteArray(), this);
    progress_->setScaledSize(kProgressBox.size());
    progressBox_->setMovie(progress_);
    progress_->start();

    label_ = new QLabel(tr("程序正在初始化…"), this);
    label_->setObjectName(QStringLiteral("透明标签1"));
    label_->setGeometry(kLabelBox);
    label_->setFont(dialogFont(kLabelFontPx));
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setAutoFillBackground(false);  // transparent: the picture shows around the text

    // These filters send presses on the two labels to eventFilter. Presses elsewhere on the window
    // are not filtered.
    progressBox_->installEventFilter(this);
    label_->installEventFilter(this);

    timer_.setObjectName(QStringLiteral("时钟1"));
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SplashWindow::closeSplash);
    // This runs last, after the widgets and the timer connection exist, so a timeout can only
    // reach a fully built window.
    onSplashCreated(periodMs, picturePath);
}

void SplashWindow::onSplashCreated(int periodMs, const QString& picturePath) {
    // The timer starts before the picture loads, so the window still closes after periodMs when
    // loading fails.
    timer_.start(periodMs);
    if (!picture_.load(picturePath)) return;  // keeps the form size and shows no picture
    // After a successful load, a 600 x 400 picture replaces the 450 x 361 form size. The window is
    // then centred instead of staying at kSplashFormPos.
    resize(picture_.size());
    centreOnScreen();
}

void SplashWindow::centreOnScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // For a 450 x 361 frame on a 1920 x 1080 screen at the origin, the screen centre is (959,
    // 539), so the top-left becomes (735, 359).
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

void SplashWindow::closeSplash() {
    timer_.stop();
    progress_->stop();
    // Calling done ends the exec loop in runSplash. Stopping the timer first means a click cannot
    // be followed by a second, timed close.
    done(QDialog::Accepted);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    // After a successful load the window has the picture's size, so rect() matches it and the
    // pixmap is drawn unscaled.
    painter.drawPixmap(rect(), picture_);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == progressBox_ || watched == label_) &&
        event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        closeSplash();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    // Escape would reject the dialog; the start-up picture closes only by timer or click.
    event->accept();
}

void runSplash(QWidget* parent, int periodMs) {
    // The QPointer turns null if the dialog is destroyed during exec, and deleting null does
    // nothing.
    QPointer<SplashWindow> splash = new SplashWindow(parent, periodMs);
    splash->exec();
    delete splash;
}

}  // namespace vorlath
