// The keyboard device: which of the six jog keys are held down in the main window.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine/manual_motion.h"

namespace vorlath {

// The jog keys, valued by their device key codes (the codes of kKeyboardJogTable).
enum class JogKey : int32_t {
    Up = 136,
    Down = 137,
    Left = 134,
    Right = 135,
    PageUp = 154,
    PageDown = 155,
};

// Held state of the jog keys, fed by the main window's own key events: the window maps its
// arrow and Page Up/Down keys to JogKey and calls press/release; keyboard polls read isHeld.
//
// The device is bound to the main window in the simplest honest way:
// - it sees only the keys the main window receives, so it never takes the keyboard from
//   another program (non-exclusive) and only hears keys while the window is active
//   (foreground);
// - when the window loses activation it is told so through releaseAll(), because the
//   release of a key let go elsewhere never reaches it;
// - it keeps one held/not-held level per key and no event buffer, so there is no size or
//   other configuration value to set, and nothing to do on activation.
// Not thread-safe: the window's thread only.
class KeyState final : public HeldKeys {
public:
    // The key went down. Auto-repeated presses (the window system repeating a key that is
    // still down) change nothing. Returns true when the key was not held before: the caller
    // then runs a keyboard poll at once, as for a timer tick.
    bool press(JogKey key, bool autoRepeat);

    // The key went up. Auto-repeated releases (sent between repeated presses while the key
    // is still down) change nothing.
    void release(JogKey key, bool autoRepeat);

    // Forgets every held key; the window calls it when it loses activation.
    void releaseAll();

    // True from a key's press to its release (the device's "held" state, 3); false for a
    // code that is not one of the six jog keys.
    bool isHeld(int32_t keyCode) const override;

private:
    std::array<bool, 6> held_{};
};

}  // namespace vorlath
