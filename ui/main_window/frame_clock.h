// One 60 Hz tick for every part of the window that repaints from the step loop.
#pragma once

#include <QObject>
#include <QTimer>

namespace vorlath {

// The canvas, the readouts and the Z indicator push what the step loop changed to their
// widgets on this tick. With one timer their updates land in the same event dispatch, so
// the window paints and flushes its backing store once a frame; three timers of the same
// interval fire at different moments and cost three dispatches, three paints and three
// flushes a frame, each a pause in the step loop.
//
// One clock per application: created on first use, owned by the QCoreApplication (so it
// goes with it; a later application gets a new one).
class FrameClock : public QObject {
    Q_OBJECT
public:
    static constexpr int kFrameIntervalMs = 16;

    static FrameClock& shared();

signals:
    // First the motion's records are replayed into the models, then the widgets repaint.
    void replay();
    void tick();

private:
    explicit FrameClock(QObject* application);

    QTimer timer_;
};

}  // namespace vorlath
