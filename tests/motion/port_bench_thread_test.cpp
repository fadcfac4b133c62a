// The port test's jobs on the real motion thread and clock, with the test thread in the
// window's place: live latency figures read while the job writes them, and the stop flag
// and the immediate stop ending a job that would otherwise run on. Run under TSan too.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "motion/motion_thread.h"
#include "motion/port_bench.h"
#include "motion/published_display.h"
#include "platform/monotonic_clock.h"
#include "platform/simulated_port.h"

namespace vorlath {
namespace {

// The data register as the motion thread last wrote it, readable from the test thread
// (the simulated port itself belongs to the thread that writes).
class LastData final : public PortObserver {
public:
    void dataChanged(int32_t, uint8_t value) override { value_.store(value); }
    int value() const { return value_.load(); }

private:
    std::atomic<int> value_{-1};
};

struct ThreadBench {
    SimulatedPort port;
    LastData lastData;
    SystemMonotonicCounter counter;
    PublishedDisplay display;
    std::promise<JobEnd> ended;
    MotionThread motion{hooks()};
    Machine machine{port, counter, display, motion};

    ThreadBench() {
        machine.state.settings.portAddress = 888;
        port.setObserver(&lastData);
        motion.start(machine);
    }
    MotionThread::Hooks hooks() {
        MotionThread::Hooks h;
        h.jobEnded = [this](const JobEnd& end) { ended.set_value(end); };
        return h;
    }
    bool endsWithin(std::chrono::seconds limit) {
        return ended.get_future().wait_for(limit) == std::future_status::ready;
    }
};

template <class Predicate>
bool waitFor(Predicate&& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(PortTestOnTheMotionThread, LatencyFiguresAreLiveAndTheStopFlagEndsTheTest) {
    ThreadBench b;
    LatencyMonitor monitor;
    std::atomic<bool> stop{false};
    b.motion.submit(MotionJob::PortTest, [&](Machine& m) {
        runLatencyJob(m, {600.0, 100}, monitor, stop);
    });
    ASSERT_TRUE(waitFor([&] { return monitor.snapshot().samples >= 50; }));
    EXPECT_TRUE(monitor.running());
    stop = true;
    ASSERT_TRUE(b.endsWithin(std::chrono::seconds(5)));
    EXPECT_FALSE(monitor.running());
    const LatencySummary s = summarize(monitor.snapshot());
    EXPECT_GE(s.samples, 50u);
    EXPECT_LE(s.p99Us, s.maxUs);
}

TEST(PortTestOnTheMotionThread, TheImmediateStopEndsASquareWaveAtItsLevel) {
    ThreadBench b;
    std::atomic<bool> stop{false};
    const uint64_t id = b.motion.submit(
        MotionJob::PortTest, [&](Machine& m) { runSquareWave(m, 9, 500000, stop, napBriefly); });
    ASSERT_TRUE(waitFor([&] { return b.lastData.value() == 0x80; }));
    b.motion.emergencyStop(id);
    ASSERT_TRUE(b.endsWithin(std::chrono::seconds(5)));
    EXPECT_EQ(b.lastData.value(), 0);
    EXPECT_EQ(b.port.dataRegister(888), 0);  // the job has ended: the port is ours to read
}

}  // namespace
}  // namespace vorlath
