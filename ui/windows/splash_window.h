// SplashWindow: the frameless start-up picture shown modally before the settings load.
//
// It shows the start-up picture (sized to it and centred on the screen), an animated
// progress bar (图片框1) and the transparent label "程序正在初始化…" (透明标签1). It closes
// when its timer (时钟1) fires, 5000 ms after creation, or earlier on a left button press
// on the progress bar or the label; presses elsewhere and keys do nothing.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include "ui/windows/dialog_resources.h"

class QLabel;
class QMovie;

namespace vorlath {

inline constexpr int kSplashPeriodMs = 5000;
// Form geometry, kept when the start-up picture cannot be decoded.
inline constexpr QSize kSplashFormSize{450, 361};
inline constexpr QPoint kSplashFormPos{50, 50};

class SplashWindow : public QDialog {
    Q_OBJECT

public:
    // `periodMs` is the time until the window closes by itself; `picturePath` is the
    // start-up picture (a resource path; tests pass a missing one).
    explicit SplashWindow(QWidget* parent, int periodMs = kSplashPeriodMs,
                          const QString& picturePath = QCoreApplication::translate(
                              "vorlath::SplashPicture", kSplashPicture));

    // Closes the window; ends its modal run.
    void closeSplash();

    QLabel* progressBox() const { return progressBox_; }
    QLabel* label() const { return label_; }
    QMovie* progress() const { return progress_; }
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onSplashCreated(int periodMs, const QString& picturePath);
    void centreOnScreen();

    QTimer timer_;  // 时钟1
    QPixmap picture_;
    QLabel* progressBox_ = nullptr;  // 图片框1
    QLabel* label_ = nullptr;        // 透明标签1
    QMovie* progress_ = nullptr;
};

// Shows the start-up picture modally over `parent` (the main window, may be null) and
// returns when it has been closed and destroyed. The start-up sequence calls this first,
// before it loads the settings.
void runSplash(QWidget* parent, int periodMs = kSplashPeriodMs);

}  // namespace vorlath
