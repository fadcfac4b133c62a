// The keyboard device: which of the six jog keys are held down in the main window.
#include "platform/key_state.h"

#include <cstddef>

namespace vorlath {

namespace {

// Slot of a key code in the held array, or -1 for a code that is no jog key.
int slotOfCode(int32_t keyCode) {
    switch (static_cast<JogKey>(keyCode)) {
        case JogKey::Up:
            return 0;
        case JogKey::Down:
            return 1;
        case JogKey::Left:
            return 2;
        case JogKey::Right:
            return 3;
        case JogKey::PageUp:
            return 4;
        case JogKey::PageDown:
            return 5;
    }
    return -1;
}

int slotOf(JogKey key) { return slotOfCode(static_cast<int32_t>(key)); }

}  // namespace

bool KeyState::press(JogKey key, bool autoRepeat) {
    const int slot = slotOf(key);
    if (autoRepeat || slot < 0) return false;
    const bool wasHeld = held_[slot];
    held_[slot] = true;
    return !wasHeld;
}

void KeyState::release(JogKey key, bool autoRepeat) {
    const int slot = slotOf(key);
    if (autoRepeat || slot < 0) return;
    held_[slot] = false;
}

void KeyState::releaseAll() { held_.fill(false); }

bool KeyState::isHeld(int32_t keyCode) const {
    const int slot = slotOfCode(keyCode);
    return slot >= 0 && held_[static_cast<std::size_t>(slot)];
}

}  // namespace vorlath
