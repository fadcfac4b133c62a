// The command channel: newest values and the Stop flag, across two threads.
#include "motion/command_channel.h"

#include <gtest/gtest.h>

#include <thread>

namespace vorlath {
namespace {

TEST(CommandChannel, SlotsKeepTheNewestValueAndStopIsOneRequest) {
    CommandChannel channel;
    EXPECT_FALSE(channel.takePending());
    channel.sendScale(2.0f);
    channel.sendScale(3.0f);
    channel.sendStop();
    channel.sendStop();
    ASSERT_TRUE(channel.anyWaiting());
    EXPECT_TRUE(channel.takePending());
    EXPECT_FALSE(channel.takePending());  // taken once per sending
    float scale = 0.0f;
    ASSERT_TRUE(channel.takeScale(scale));
    EXPECT_EQ(scale, 3.0f);
    EXPECT_FALSE(channel.takeScale(scale));
    PortSettings settings;
    EXPECT_FALSE(channel.takeSettings(settings));
    EXPECT_TRUE(channel.takeStop());
    EXPECT_FALSE(channel.takeStop());  // one request, however often it was given
    EXPECT_FALSE(channel.anyWaiting());
}

// A reader never sees a settings record made of two writes: every field of a taken value
// carries the same number, and the numbers only grow.
TEST(CommandChannel, SettingsAreTakenWholeWhileTheWindowWrites) {
    CommandChannel channel;
    constexpr int32_t kWrites = 200000;
    std::thread window([&] {
        for (int32_t i = 1; i <= kWrites; ++i) {
            PortSettings s;
            s.portAddress = i;
            for (AxisSettings& a : s.axis) a.stepPin = a.dirPin = a.invert = i;
            s.maxFeedSpeed = s.maxMillingSpeed = i;
            channel.sendSettings(s);
        }
    });
    int32_t last = 0;
    while (last < kWrites) {
        PortSettings s;
        if (!channel.takeSettings(s)) continue;
        ASSERT_GT(s.portAddress, last);
        for (const AxisSettings& a : s.axis) ASSERT_EQ(a.invert, s.portAddress);
        ASSERT_EQ(s.maxMillingSpeed, s.portAddress);
        last = s.portAddress;
    }
    window.join();
}

}  // namespace
}  // namespace vorlath
