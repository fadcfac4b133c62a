// Keyboard jogs in the main window: the jog keys held, the poll timer 时钟1, and which key
// events are taken from the focused control.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "core/machine/machine_state.h"
#include "platform/key_state.h"

class QKeyEvent;

namespace vorlath {

class OperatorController;

class KeyboardJog final : public QObject {
    Q_OBJECT
public:
    // `requestJog` asks for the held key's jog (refusals are its to word): with a ramp on the
    // axis one that runs until the key is released (the poll or the release event tells the
    // controller), otherwise one jog of the chosen distance.
    KeyboardJog(OperatorController& controller, std::function<void(AxisId, int)> requestJog,
                QObject* parent = nullptr);

    // A tick of 时钟1, or a jog key that has just gone down. At most one keyboard jog is
    // under way at a time: a key held through a long jog adds none, a key released adds none
    // after.
    void poll();
    // A jog key's press or release; true when the event is taken from the focused control.
    bool handleKey(QKeyEvent* event, bool pressed);
    // Forgets every held key (focus lost, immediate stop, close) and stops polling.
    void releaseAll();
    void stop() { timer_.stop(); }
    KeyState& keys() { return keys_; }

private:
    OperatorController& controller_;
    std::function<void(AxisId, int)> requestJog_;
    KeyState keys_;
    QTimer timer_;            // 时钟1
    int32_t jogKeyCode_ = 0;  // the key of the last keyboard jog asked for; 0: none
};

}  // namespace vorlath
