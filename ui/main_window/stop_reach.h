// The immediate stop within reach from every window of the program while a motion runs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QPushButton;
class QWidget;

namespace vorlath {

// The object name of the stand-in for 急停 shown over a modal window.
inline constexpr const char* kStopStandInName = "急停（模态窗口之上）";

// A modal window (about, support, settings, port test, import, a question) blocks every
// other window's mouse and keys, 急停 among them, and a move goes on meanwhile. This filter
// on the application keeps the stop reachable:
//  - Escape, pressed in any window of the program while a motion runs, is the immediate
//    stop and nothing else (it does not also close the window it was pressed in). When no
//    motion runs, Escape does what it always does there.
//  - While a modal window is open during a motion, a stand-in of 急停 lies exactly over the
//    real button (same place, size and text). It is a tool window of the modal window, so
//    the modal window does not block it; it goes as soon as the motion or the modal window
//    has ended.
// `moving` tells whether a motion runs; `stop` is the immediate stop. Both are called on the
// window thread only.
class StopReach final : public QObject {
public:
    StopReach(QPushButton& stopButton, std::function<bool()> moving, std::function<void()> stop);
    ~StopReach() override;

    // The stand-in while it is shown; null otherwise.
    QPushButton* standIn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows, places or hides the stand-in for the modal window and motion of the moment.
    void follow();
    QPushButton* makeStandIn(QWidget* modal);

    QPushButton& stopButton_;
    std::function<bool()> moving_;
    std::function<void()> stop_;
    QPointer<QPushButton> standIn_;
    QTimer poll_;  // runs while a modal window is open: the motion may end (or start) meanwhile
};

}  // namespace vorlath
