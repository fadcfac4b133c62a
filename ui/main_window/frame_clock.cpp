// FrameClock: the window's one frame timer.
#include "ui/main_window/frame_clock.h"

#include <QCoreApplication>
#include <QPointer>

namespace vorlath {

FrameClock::FrameClock(QObject* application) : QObject(application) {
    // Each timeout emits replay before tick, so the models hold the step loop's records before any
    // widget repaints from them.
    connect(&timer_, &QTimer::timeout, this, [this] {
        emit replay();
        emit tick();
    });
    timer_.start(kFrameIntervalMs);
}

FrameClock& FrameClock::shared() {
    static QPointer<FrameClock> clock;
    // QPointer goes null once the application deletes its child clock, so a later application gets
    // a fresh clock here.
    if (clock.isNull()) clock = new FrameClock(QCoreApplication::instance());
    return *clock;
}

}  // namespace vorlath
