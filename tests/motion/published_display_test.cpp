// The records that cross from the motion thread to the window: order, loss, newest values.
#include "motion/published_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace vorlath {
namespace {

// A producer at full speed against a consumer that takes small bites and sleeps between
// them, as a window busy painting would: every record arrives, in the order it was made.
TEST(PublishedDisplay, RingKeepsOrderAndLosesNothingUnderASlowConsumer) {
    auto display = std::make_unique<PublishedDisplay>();
    constexpr int32_t kRecords = 600000;  // more than half the ring: the consumer must keep up
    std::thread producer([&] {
        for (int32_t i = 1; i <= kRecords; ++i) display->toolAtSteps(i, -i, i & 1);
    });
    int32_t expected = 1;
    bool inOrder = true;
    while (expected <= kRecords) {
        display->replayPlots(
            [&](const PlotRecord& r) {
                inOrder = inOrder && r.xSteps == expected && r.ySteps == -expected &&
                          r.zSteps == (expected & 1);
                ++expected;
            },
            5000);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(expected, kRecords + 1);
    EXPECT_EQ(display->droppedPlots(), 0u);
    EXPECT_EQ(display->pendingPlots(), 0u);
}

// With no consumer at all the motion thread still never waits: past the ring's capacity it
// drops the newest records and counts them; the ones kept are the oldest, in order. Once the
// window has caught up, the ring takes records again, through its second lap of indices and
// past a second fill.
TEST(PublishedDisplay, AFullRingDropsTheNewestAndCountsThem) {
    auto display = std::make_unique<PublishedDisplay>();
    const auto capacity = static_cast<int32_t>(PublishedDisplay::kPlotCapacity);
    for (int32_t i = 0; i < capacity + 10; ++i) display->toolAtSteps(i, 0, 0);
    EXPECT_EQ(display->droppedPlots(), 10u);
    int32_t next = 0;
    display->replayPlots([&](const PlotRecord& r) { EXPECT_EQ(r.xSteps, next++); });
    EXPECT_EQ(next, capacity);

    for (int32_t i = 0; i < capacity + 20; ++i) display->toolAtSteps(0, i, 0);
    EXPECT_EQ(display->droppedPlots(), 10u + 20u);
    next = 0;
    bool inOrder = true;
    display->replayPlots([&](const PlotRecord& r) { inOrder = inOrder && r.ySteps == next++; });
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(next, capacity);
    EXPECT_EQ(display->pendingPlots(), 0u);
}

TEST(PublishedDisplay, SlotsGiveTheNewestValueOnceAndWholeTexts) {
    PublishedDisplay display;
    double mm = 0.0;
    EXPECT_FALSE(display.takeReadout(AxisId::X, mm));
    display.showReadout(AxisId::X, 1.0);
    display.showReadout(AxisId::X, 12345678.9012);
    ASSERT_TRUE(display.takeReadout(AxisId::X, mm));
    EXPECT_EQ(mm, 12345678.9012);
    EXPECT_FALSE(display.takeReadout(AxisId::X, mm));  // unchanged since
    EXPECT_FALSE(display.takeReadout(AxisId::Y, mm));
    display.axisAtMm(AxisId::X, 2.5);
    ASSERT_TRUE(display.takeReadout(AxisId::X, mm));
    EXPECT_EQ(mm, 2.5);

    double z = 0.0;
    display.zAtMm(-1.5);
    display.zAtMm(3.25);
    ASSERT_TRUE(display.takeZ(z));
    EXPECT_EQ(z, 3.25);
    EXPECT_FALSE(display.takeZ(z));

    display.entryText.publish("G1 X1 \r\n");
    std::shared_ptr<const std::string> line;
    ASSERT_TRUE(display.entryText.takeIfChanged(line));
    EXPECT_EQ(*line, "G1 X1 \r\n");
    EXPECT_FALSE(display.entryText.takeIfChanged(line));
}

// A reader racing a writer sees only texts that were written whole.
TEST(PublishedDisplay, TextReadersNeverSeeAHalfWrittenText) {
    PublishedText published;
    const std::string a = "1111111111.1111", b = "-22.2222";
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 1000000; ++i) published.publish((i & 1) ? a : b);
        done = true;
    });
    std::string text;
    int reads = 0;
    while (!done) {
        if (published.takeIfChanged(text)) {
            ASSERT_TRUE(text == a || text == b) << text;
            ++reads;
        }
    }
    writer.join();
    ASSERT_TRUE(published.takeIfChanged(text) || reads > 0);
    EXPECT_EQ(text, a);  // the last text written
}

}  // namespace
}  // namespace vorlath
