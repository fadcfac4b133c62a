// KeyboardJog: the window's jog keys and their codes for the keyboard device.
#include "ui/main_window/keyboard_jog.h"

#include <QApplication>
#include <QKeyEvent>
#include <optional>

#include "controller/operator_controller.h"
#include "core/machine/manual_motion.h"
#include "ui/main_window/typing_guard.h"

namespace vorlath {
namespace {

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

KeyboardJog::KeyboardJog(OperatorController& controller,
                         std::function<void(AxisId, int)> requestJog, QObject* parent)
    : QObject(parent), controller_(controller), requestJog_(std::move(requestJog)) {
    timer_.setObjectName(QStringLiteral("时钟1"));
    connect(&timer_, &QTimer::timeout, this, &KeyboardJog::poll);
}

void KeyboardJog::poll() {
    // A held-key jog runs until its key is up, then slows to a stop at once.
    if (jogKeyCode_ != 0 && !keys_.isHeld(jogKeyCode_)) {
        jogKeyCode_ = 0;
        controller_.releaseJog();
    }
    pollKeyboardJog(
        keys_, controller_.keyboardJog(), controller_.session().jogBusy(),
        [this](const KeyboardJogKey& key) {
            jogKeyCode_ = key.keyCode;
            requestJog_(key.axis, key.direction);
            return JogResult::Done;
        },
        [this](int32_t periodMs) {
            // setInterval re-registers a running timer: only on a change.
            if (timer_.interval() != periodMs) timer_.setInterval(periodMs);
            if (!timer_.isActive()) timer_.start();
        });
}

// While keyboard control is ticked the jog keys are taken from the focused control, so an
// arrow key does not also step the jog-distance list or move the focus while it jogs. In a
// text field they are the field's and never jog; a release there still lets go of a key
// pressed before the focus moved.
bool KeyboardJog::handleKey(QKeyEvent* event, bool pressed) {
    const std::optional<JogKey> key = jogKeyOf(event->key());
    if (!key) return false;
    const bool typing = takesTypedKeys(QApplication::focusWidget());
    if (pressed) {
        if (typing) return false;
        if (keys_.press(*key, event->isAutoRepeat())) poll();
    } else {
        keys_.release(*key, event->isAutoRepeat());
        if (jogKeyCode_ != 0 && !keys_.isHeld(jogKeyCode_)) {
            jogKeyCode_ = 0;
            controller_.releaseJog();
        }
    }
    return !typing && controller_.keyboardJog();
}

void KeyboardJog::releaseAll() {
    keys_.releaseAll();
    jogKeyCode_ = 0;
    controller_.releaseJog();
}

}  // namespace vorlath
