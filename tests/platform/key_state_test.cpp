// The keyboard device: held state of the jog keys, and keyboard polls driven by it.
#include "platform/key_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/machine/manual_motion.h"
#include "tests/core/fakes.h"

namespace vorlath {
namespace {

constexpr JogKey kAllKeys[] = {JogKey::Up,    JogKey::Down,   JogKey::Left,
                               JogKey::Right, JogKey::PageUp, JogKey::PageDown};

TEST(KeyState, KeysCarryTheDeviceCodesOfTheJogTable) {
    ASSERT_EQ(std::size(kAllKeys), kKeyboardJogTable.size());
    for (std::size_t i = 0; i < kKeyboardJogTable.size(); ++i) {
        EXPECT_EQ(static_cast<int32_t>(kAllKeys[i]), kKeyboardJogTable[i].keyCode);
    }
}

TEST(KeyState, EachKeyIsHeldFromPressToRelease) {
    for (JogKey key : kAllKeys) {
        const int32_t code = static_cast<int32_t>(key);
        SCOPED_TRACE(code);
        KeyState keys;
        EXPECT_FALSE(keys.isHeld(code));
        EXPECT_TRUE(keys.press(key, false));
        for (JogKey other : kAllKeys) {
            EXPECT_EQ(keys.isHeld(static_cast<int32_t>(other)), other == key);
        }
        EXPECT_FALSE(keys.press(key, false));  // already held: no new press
        keys.release(key, false);
        EXPECT_FALSE(keys.isHeld(code));
    }
}

// The window system repeats a held key as release/press pairs marked as auto-repeat; they
// neither release it nor count as new presses. A real release still ends the hold.
TEST(KeyState, AutoRepeatIsIgnored) {
    KeyState keys;
    ASSERT_TRUE(keys.press(JogKey::Left, false));
    for (int i = 0; i < 3; ++i) {
        keys.release(JogKey::Left, true);
        EXPECT_TRUE(keys.isHeld(134));
        EXPECT_FALSE(keys.press(JogKey::Left, true));
    }
    keys.release(JogKey::Left, false);
    EXPECT_FALSE(keys.isHeld(134));
    // A stray repeat after the release does not bring the key back.
    EXPECT_FALSE(keys.press(JogKey::Left, true));
    EXPECT_FALSE(keys.isHeld(134));
}

TEST(KeyState, FocusLossForgetsEveryHeldKey) {
    KeyState keys;
    for (JogKey key : kAllKeys) keys.press(key, false);
    keys.releaseAll();
    for (JogKey key : kAllKeys) EXPECT_FALSE(keys.isHeld(static_cast<int32_t>(key)));
    // Back in the window, a fresh press holds again.
    EXPECT_TRUE(keys.press(JogKey::Down, false));
    EXPECT_TRUE(keys.isHeld(137));
}

TEST(KeyState, CodesOtherThanTheJogKeysAreNeverHeld) {
    KeyState keys;
    for (JogKey key : kAllKeys) keys.press(key, false);
    for (int32_t code : {0, 3, 133, 138, 153, 156, -136}) EXPECT_FALSE(keys.isHeld(code));
    EXPECT_FALSE(keys.press(static_cast<JogKey>(65), false));
}

// The device as the window drives it, through keyboard polls on a fake machine; `jogBusy`:
// the poll's jog is still running.
class KeyboardJogThroughDevice : public ::testing::Test {
protected:
    KeyboardPollResult poll(bool jogBusy = false) {
        return pollKeyboardJog(
            keys, true, jogBusy,
            [&](const KeyboardJogKey& key) {
                return jogAxis(f.machine, key.axis, key.direction, 0.01f);
            },
            [](int32_t) {});
    }
    testing::FakeMachine f;
    KeyState keys;
};

// The window lost activation while Right was held: its release never arrives, and the next
// timer tick must not jog.
TEST_F(KeyboardJogThroughDevice, FocusLossStopsKeyboardJogging) {
    keys.press(JogKey::Right, false);
    EXPECT_EQ(poll().jog, JogResult::Done);
    keys.releaseAll();
    EXPECT_EQ(poll().keyCode, 0);
    EXPECT_EQ(f.stepOrder(), std::vector<std::string>(4, "X+"));
}

TEST_F(KeyboardJogThroughDevice, KeyReleasedDuringItsJogAddsNoJog) {
    keys.press(JogKey::PageUp, false);
    poll();
    keys.release(JogKey::PageUp, false);
    poll(true);  // the timer tick that arrives with the release, while the jog runs
    poll();      // the next tick after the jog
    EXPECT_EQ(f.stepOrder(), std::vector<std::string>(4, "Z+"));
}

}  // namespace
}  // namespace vorlath
