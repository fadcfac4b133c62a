// Ramped motion: the trapezoid against hand-derived times, the step loop's edges on a
// counter the test controls, stalls and slowing to a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/machine/manual_motion.h"
#include "core/machine/move.h"
#include "core/machine/start_up_reset.h"
#include "core/ramps/ramp_profile.h"
#include "fakes.h"

namespace vorlath {
namespace {

// Microsecond ticks; time passes only in waits. `delayAtWait` adds a delay after the chosen
// wait (1-based), as if the thread had been held off its CPU there.
class DelayingCounter final : public MonotonicCounter {
public:
    int64_t frequency() override { return 1000000; }
    int64_t count() override { return now; }
    void spinUntil(int64_t target) override {
        if (target > now) now = target;
        if (++waits == delayAtWait) now += delayUs;
    }
    int64_t now = 0;
    int64_t waits = 0;
    int64_t delayAtWait = -1;
    int64_t delayUs = 0;
};

// Records the counter at every rising edge of a step line (the step).
class EdgePort final : public ParallelPortBits {
public:
    explicit EdgePort(MonotonicCounter& counter) : counter_(counter) {}
    void SetPortBit(int32_t, int32_t) override {}
    void ClrPortBit(int32_t, int32_t) override {}
    void NotPortBit(int32_t, int32_t) override { rises.push_back(counter_.count()); }
    uint8_t ReadInputPins(int32_t) override { return 0; }
    std::vector<int64_t> rises;

private:
    MonotonicCounter& counter_;
};

// Shows nothing; `nested`, when set, runs once in the middle of the next step (as another
// thread raising a flag while the step is under way).
class HookDisplay final : public StepDisplay {
public:
    void toolAtSteps(int32_t, int32_t, int32_t) override { runNested(); }
    void zAtMm(double) override { runNested(); }
    void axisAtMm(AxisId, double) override {}
    std::function<void()> nested;

private:
    void runNested() {
        if (!nested) return;
        auto handler = std::move(nested);
        nested = nullptr;
        handler();
    }
};

// 100 pulses per mm on every axis, X and Y 10 mm/s^2 (1000 ticks/s^2), step delay 5000 us
// (100 ticks/s): round figures for hand-derived profiles.
struct RampMachine {
    DelayingCounter counter;
    EdgePort port{counter};
    HookDisplay display;
    NullEventPump pump;
    Machine machine{port, counter, display, pump};

    explicit RampMachine(int32_t accel = 10, int32_t startMmPerMin = 0) {
        MachineState& s = machine.state;
        s.settings = test::sampleSettings();
        for (AxisSettings& axis : s.settings.axis) axis.pulsesPerMm = 100;
        for (AxisRamp& ramp : s.settings.ramps.axis) ramp = {accel, startMmPerMin};
        s.scale = 1.0f;
        deriveStepSizes(s);
        s.stepDelayUs = 5000;
    }
    MoveResult moveBy(float x, float y, float z = 0.0f) {
        MachineState& s = machine.state;
        for (int a = 0; a < 3; ++a) s.start[a] = s.target[a];
        s.target[0] += x;
        s.target[1] += y;
        s.target[2] += z;
        return executeMove(machine);
    }
    // Rising-edge intervals in microseconds.
    std::vector<double> intervals() const {
        std::vector<double> out;
        for (std::size_t i = 1; i < port.rises.size(); ++i) {
            out.push_back(static_cast<double>(port.rises[i] - port.rises[i - 1]));
        }
        return out;
    }
};

// Tick rates implied by successive intervals may change at most `accel` ticks/s^2 (a small
// allowance for the whole-microsecond edges).
void expectAccelerationWithin(const std::vector<double>& intervals, double accel) {
    for (std::size_t i = 1; i < intervals.size(); ++i) {
        const double before = 1e6 / intervals[i - 1];
        const double after = 1e6 / intervals[i];
        const double seconds = (intervals[i - 1] + intervals[i]) / 2.0 / 1e6;
        EXPECT_LE(std::fabs(after - before) / seconds, accel * 1.02 + 2.0) << "interval " << i;
    }
}

struct TrapezoidCase {
    const char* name;
    int64_t ticks;
    double entry, exit, max, accel;
    double peak, total, exitRate;
    double startRate = 0;
};

TEST(Trapezoid, TimesAndPeaksMatchHandDerivedProfiles) {
    const TrapezoidCase cases[] = {
        // 0 -> 100 at 1000/s^2 takes 5 ticks, 0.1 s; 10 ticks at 100/s; 5 ticks down.
        {"trapezoid", 20, 0, 0, 100, 1000, 100, 0.3, 0},
        // Never reaches 100: meets at sqrt(1000 * 8) after 4 ticks each way.
        {"triangle", 8, 0, 0, 100, 1000, std::sqrt(8000.0), 2 * std::sqrt(8.0 / 1000.0), 0},
        // Starts and ends at 50: up 3.75 ticks (0.05 s), cruise 12.5 ticks, down.
        {"from start speed", 20, 50, 50, 100, 1000, 100, 0.05 + 0.125 + 0.05, 50},
        // The exit cannot be reached from the entry in 2 ticks: lowered to sqrt(4000).
        {"exit out of reach", 2, 0, 100, 100, 1000, std::sqrt(4000.0), std::sqrt(0.004),
         std::sqrt(4000.0)},
        // Too fast to slow to 0 in 2 ticks: ends at sqrt(100^2 - 4000).
        {"entry too fast", 2, 100, 0, 100, 1000, 100, (100 - std::sqrt(6000.0)) / 1000,
         std::sqrt(6000.0)},
        // At its cruise rate throughout.
        {"constant", 10, 100, 100, 100, 1000, 100, 0.1, 100},
        // Starting and ending at the start rate, 50: held for the first two ticks (0.04 s)
        // and the last (0.02 s); the 17 between go up 3.75 ticks, cruise 9.5, go down.
        {"held start rate", 20, 50, 50, 100, 1000, 100, 0.04 + 0.05 + 0.095 + 0.05 + 0.02, 50, 50},
        // Too short to leave the start rate: held throughout.
        {"held throughout", 3, 50, 50, 100, 1000, 50, 0.06, 50, 50},
    };
    for (const TrapezoidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Trapezoid t(c.ticks, c.entry, c.exit, c.max, c.accel, c.startRate);
        EXPECT_NEAR(t.peakRate(), c.peak, 1e-9);
        EXPECT_NEAR(t.totalTime(), c.total, 1e-9);
        EXPECT_NEAR(t.exitRate(), c.exitRate, 1e-9);
        EXPECT_NEAR(t.timeAt(0), 0.0, 1e-12);
        for (int k = 1; k <= c.ticks; ++k) EXPECT_GT(t.timeAt(k), t.timeAt(k - 1));
        if (c.startRate > 0) {
            // The first two intervals and the last are the start rate's.
            EXPECT_NEAR(t.timeAt(2), 2 / c.startRate, 1e-12);
            EXPECT_NEAR(t.totalTime() - t.timeAt(c.ticks - 1), 1 / c.startRate, 1e-12);
        }
    }
}

TEST(RampedMove, RisingEdgesFollowTheHandDerivedScheduleOfAnXMove) {
    RampMachine m;
    ASSERT_EQ(m.moveBy(0.2f, 0.0f), MoveResult::Done);  // 20 X steps
    // Position s (ticks) is reached at: up to 5, sqrt(s / 500); to 15, 0.1 + (s - 5) / 100;
    // then 0.3 - sqrt((20 - s) / 500). Step k rises when the position reaches k; the last
    // high phase is half the last interval.
    const auto at = [](double s) {
        if (s <= 5) return std::sqrt(s / 500);
        if (s <= 15) return 0.1 + (s - 5) / 100;
        return 0.3 - std::sqrt((20 - s) / 500);
    };
    ASSERT_EQ(m.port.rises.size(), 20u);
    for (int k = 1; k <= 20; ++k) {
        // Edges fall on the whole microsecond at or after the planned time.
        EXPECT_NEAR(static_cast<double>(m.port.rises[k - 1]), at(k) * 1e6 + 0.5, 0.501)
            << "step " << k;
    }
    EXPECT_NEAR(static_cast<double>(m.counter.now), (0.3 + std::sqrt(1.0 / 500) / 2) * 1e6 + 0.5,
                0.501);
    EXPECT_EQ(m.machine.state.position[0], 20);
    EXPECT_EQ(m.machine.ramp.health.replans, 0);
    EXPECT_EQ(m.machine.ramp.health.minIntervalViolations, 0);
}

TEST(RampedMove, AccelerationIsNeverExceededOnAnyAxisMix) {
    struct Case {
        const char* name;
        float x, y, z;
        int32_t startMmPerMin;
    } cases[] = {
        {"x", 1.0f, 0, 0, 0},
        {"diagonal", -0.7f, 0.7f, 0, 0},
        {"shallow", 1.0f, -0.13f, 0, 0},
        {"with start speed", 0.5f, 0.2f, 0, 12},
        {"z after x/y", 0.3f, 0.3f, -0.4f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RampMachine m(10, c.startMmPerMin);
        ASSERT_EQ(m.moveBy(c.x, c.y, c.z), MoveResult::Done);
        expectAccelerationWithin(m.intervals(), 1000.0);
        // Nothing faster than the cruise rate, nothing slower than a start from standstill.
        for (double interval : m.intervals()) EXPECT_GE(interval, 10000.0 - 1.0);
        EXPECT_EQ(m.machine.ramp.health.minIntervalViolations, 0);
    }
}

TEST(RampedMove, ADelayBeyondTwoIntervalsRampsAgainFromTheStartSpeed) {
    RampMachine m(10, 30);  // start speed 30 mm/min = 50 ticks/s
    // 40 ticks: up from 50/s takes 3.75 ticks; wait 30 is inside the cruise (two per step).
    m.counter.delayAtWait = 30;
    m.counter.delayUs = 50000;  // five cruise intervals
    ASSERT_EQ(m.moveBy(0.4f, 0.0f), MoveResult::Done);
    EXPECT_EQ(m.machine.ramp.health.replans, 1);
    EXPECT_EQ(m.machine.ramp.health.minIntervalViolations, 0);
    EXPECT_GE(m.machine.ramp.health.worstLateUs, 40000);
    const std::vector<double> gaps = m.intervals();
    // After the pause the steps follow a fresh plan from 50 ticks/s, which holds that rate
    // for its first two ticks (a motor that has stopped starts again at its start speed):
    // the first interval after the pause is 20 ms, and the rate then climbs again within
    // the acceleration.
    std::size_t pause = 0;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        if (gaps[i] > gaps[pause]) pause = i;
    }
    ASSERT_LT(pause + 3, gaps.size());
    EXPECT_NEAR(gaps[pause + 1], 20000.0, 1.0);
    const std::vector<double> after(gaps.begin() + static_cast<std::ptrdiff_t>(pause) + 1,
                                    gaps.end());
    expectAccelerationWithin(after, 1000.0);
    for (double interval : gaps) EXPECT_GE(interval, 10000.0 - 1.0);
    EXPECT_EQ(m.machine.state.position[0], 40);
}

// The delay strikes inside a low phase, so the edge itself comes late: the motor has
// stopped before it, and the steps after it ramp again from the start speed.
TEST(RampedMove, ALateEdgeRampsTheRestAgain) {
    RampMachine m(10, 30);
    m.counter.delayAtWait = 29;  // a low-phase wait inside the cruise
    m.counter.delayUs = 50000;
    ASSERT_EQ(m.moveBy(0.4f, 0.0f), MoveResult::Done);
    EXPECT_EQ(m.machine.ramp.health.replans, 1);
    EXPECT_EQ(m.machine.ramp.health.minIntervalViolations, 0);
    const std::vector<double> gaps = m.intervals();
    std::size_t pause = 0;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        if (gaps[i] > gaps[pause]) pause = i;
    }
    ASSERT_LT(pause + 3, gaps.size());
    // The step after the late one comes at the start speed's first interval, 17.08 ms after
    // half of it: (sqrt(2500 + 2000) - 50) / 1000 s from the re-plan, which starts half of
    // it before the low phase.
    EXPECT_GT(gaps[pause + 1], 10000.0 * 1.5);
    const std::vector<double> after(gaps.begin() + static_cast<std::ptrdiff_t>(pause) + 1,
                                    gaps.end());
    expectAccelerationWithin(after, 1000.0);
}

// A stall is a step that comes more than one full step late: with microstepping drivers
// the motor coasts through as many more intervals as a full step has microsteps. A delay in
// the cruise (10 ms intervals) makes the gap 10 ms + the delay.
TEST(RampedMove, AStallIsJudgedInFullStepsOfTheDriver) {
    struct Case {
        int32_t microsteps;  // 0: not set, as 1
        int64_t delayUs;
        int64_t replans;
    };
    const Case cases[] = {
        {0, 50000, 1},  {1, 50000, 1},    // 60 ms gap: beyond two intervals
        {8, 50000, 0},  {8, 79000, 0},    // within nine intervals
        {8, 100000, 1}, {16, 100000, 0},  // 110 ms: beyond nine, within seventeen
    };
    for (const Case& c : cases) {
        RampMachine m(10, 30);
        m.machine.state.settings.ramps.microstepsPerFullStep = c.microsteps;
        m.counter.delayAtWait = 30;  // a high phase inside the cruise
        m.counter.delayUs = c.delayUs;
        ASSERT_EQ(m.moveBy(0.4f, 0.0f), MoveResult::Done);
        EXPECT_EQ(m.machine.ramp.health.replans, c.replans)
            << c.microsteps << " microsteps, " << c.delayUs << " us";
        EXPECT_EQ(m.machine.ramp.health.minIntervalViolations, 0);
        EXPECT_EQ(m.machine.state.position[0], 40);
    }
}

TEST(RampedMove, AShortDelayKeepsThePlanAndNeverShortensAnInterval) {
    RampMachine m(10, 30);
    m.counter.delayAtWait = 30;
    m.counter.delayUs = 6000;  // within what the motor coasts through
    ASSERT_EQ(m.moveBy(0.4f, 0.0f), MoveResult::Done);
    EXPECT_EQ(m.machine.ramp.health.replans, 0);
    EXPECT_EQ(m.machine.ramp.health.minIntervalViolations, 0);
    for (double interval : m.intervals()) EXPECT_GE(interval, 10000.0 - 1.0);
}

TEST(RampedMove, SlowToStopEndsAtTheStartSpeedAndFinishMoveRunsTheRest) {
    RampMachine m(10, 0);
    int steps = 0;
    // At step 12 (cruising at 100/s) ask for a stop: 100^2 / 2000 = 5 more ticks to slow.
    std::function<void()> ask;
    ask = [&] {
        if (++steps == 12) {
            m.machine.ramp.slowToStop = true;
        } else {
            m.display.nested = ask;
        }
    };
    m.display.nested = ask;
    ASSERT_EQ(m.moveBy(0.4f, 0.0f, 0.1f), MoveResult::Held);
    EXPECT_EQ(m.machine.state.position[0], 17);
    EXPECT_EQ(m.machine.state.remaining, 23);
    EXPECT_EQ(m.machine.state.zStepsRemaining, 10);
    expectAccelerationWithin(m.intervals(), 1000.0);
    EXPECT_NEAR(m.intervals().back(), std::sqrt(2.0 / 1000) * 1e6, 1.0);  // down to standstill
    EXPECT_FALSE(m.machine.ramp.slowToStop);

    m.port.rises.clear();
    const int64_t resumedAt = m.counter.now;
    ASSERT_EQ(finishMove(m.machine), MoveResult::Done);
    EXPECT_EQ(m.machine.state.position[0], 40);
    EXPECT_EQ(m.machine.state.position[2], 10);
    // From standstill again: the first step a whole sqrt(2 / 1000) s after the resume.
    EXPECT_EQ(m.port.rises.front() - resumedAt,
              static_cast<int64_t>(std::ceil(std::sqrt(0.002) * 1e6)));
}

// A jog of an axis with a ramp ramps like a move of that axis: from and to its start speed
// (30 mm/min, 50 steps/s: 20 ms intervals, the first two and the last), within the
// acceleration, never beyond the step delay's rate; without a ramp its waits are equal.
TEST(RampedJog, StartsAndEndsAtTheStartSpeedWithinTheAcceleration) {
    for (AxisId axis : {AxisId::X, AxisId::Y, AxisId::Z}) {
        SCOPED_TRACE(index(axis));
        RampMachine m(10, 30);
        ASSERT_EQ(jogAxis(m.machine, axis, -1, 0.4f), JogResult::Done);
        EXPECT_EQ(m.machine.state.position[index(axis)], -40);
        const std::vector<double> gaps = m.intervals();
        ASSERT_EQ(gaps.size(), 39u);
        EXPECT_NEAR(static_cast<double>(m.port.rises.front()), 20000.0, 1.0);
        EXPECT_NEAR(gaps.front(), 20000.0, 1.0);
        EXPECT_NEAR(gaps.back(), 20000.0, 1.0);
        expectAccelerationWithin(gaps, 1000.0);
        for (double interval : gaps) EXPECT_GE(interval, 10000.0 - 1.0);
        EXPECT_LT(*std::min_element(gaps.begin(), gaps.end()), 10000.0 + 1.0);  // it cruises
        EXPECT_EQ(m.machine.ramp.health.minIntervalViolations, 0);
    }
    RampMachine unramped(0, 30);
    ASSERT_EQ(jogAxis(unramped.machine, AxisId::X, 1, 0.1f), JogResult::Done);
    for (double interval : unramped.intervals()) EXPECT_EQ(interval, 10000.0);
}

// A held jog key: up from the start speed while held, and from the step the key is seen up
// at once down to the start speed, within the v^2 / 2a the speed reached needs plus one
// step; released at full speed, while still accelerating, and at the first step (a tap).
TEST(HeldKeyJog, SlowsToAStopWithinTheBrakingDistanceOnceReleased) {
    struct Case {
        AxisId axis;
        int32_t releaseAt;  // steps made when the key goes up
    };
    for (const Case& c :
         {Case{AxisId::X, 100}, Case{AxisId::Y, 12}, Case{AxisId::Z, 150}, Case{AxisId::X, 1}}) {
        SCOPED_TRACE(::testing::Message() << index(c.axis) << " released at " << c.releaseAt);
        RampMachine m(10, 30);               // 1000 steps/s^2 from 50 steps/s
        m.machine.state.stepDelayUs = 2500;  // toward 200 steps/s, 19 steps up to it
        std::atomic<bool> held{true};
        const int a = index(c.axis);
        std::function<void()> watch = [&] {
            if (std::abs(m.machine.state.position[a]) >= c.releaseAt) {
                held = false;
            } else {
                m.display.nested = watch;
            }
        };
        m.display.nested = watch;
        ASSERT_EQ(jogWhileHeld(m.machine, c.axis, -1, held), JogResult::Done);
        const int64_t made = -m.machine.state.position[a];
        const std::vector<double> gaps = m.intervals();
        ASSERT_EQ(gaps.size() + 1, static_cast<std::size_t>(made));
        // The speed the key left it at: the interval into the step it was seen up at.
        const double v =
            c.releaseAt > 1 ? 1e6 / gaps[static_cast<std::size_t>(c.releaseAt - 2)] : 50.0;
        const double braking = v * v / (2.0 * 1000.0);
        EXPECT_LE(static_cast<double>(made - c.releaseAt), braking + 1.0);
        EXPECT_GE(static_cast<double>(made - c.releaseAt), braking - 50.0 * 50.0 / 2000.0 - 1.0);
        expectAccelerationWithin(gaps, 1000.0);
        if (!gaps.empty()) {
            EXPECT_NEAR(gaps.back(), 20000.0, 1.0);  // it ends at the start speed
        }
        for (double interval : gaps) EXPECT_GE(interval, 5000.0 - 1.0);
        EXPECT_EQ(m.machine.ramp.health.minIntervalViolations, 0);
        EXPECT_FALSE(m.machine.ramp.slowToStop);
    }
    // With play in the axis the jog takes it up first, within its ramp: the first pulses
    // move the motor, not the position.
    RampMachine play(10, 30);
    play.machine.state.settings.backlash.mm[0] = 0.05f;  // 5 pulses at 100 per mm
    std::atomic<bool> tap{false};
    ASSERT_EQ(jogWhileHeld(play.machine, AxisId::X, +1, tap), JogResult::Done);
    // A tap after the take-up: the ramp had begun, so it slows down over a few steps.
    const int32_t made = play.machine.state.position[0];
    EXPECT_GE(made, 1);
    EXPECT_LE(made, 8);
    EXPECT_EQ(play.port.rises.size(), static_cast<std::size_t>(5 + made));
    EXPECT_EQ(play.machine.state.backlash.takeUpTotal[0], 5);
    const std::vector<double> playGaps = play.intervals();
    EXPECT_NEAR(static_cast<double>(play.port.rises.front()), 20000.0, 1.0);
    EXPECT_NEAR(playGaps.front(), 20000.0, 1.0);  // from the start speed, take-up included
    EXPECT_NEAR(playGaps.back(), 20000.0, 1.0);
    expectAccelerationWithin(playGaps, 1000.0);

    // Without a ramp there is no held-key jog: the caller jogs by the distance.
    RampMachine unramped(0, 30);
    std::atomic<bool> held{true};
    EXPECT_EQ(jogWhileHeld(unramped.machine, AxisId::X, 1, held), JogResult::NoSteps);
    EXPECT_FALSE(jogRamps(unramped.machine.state, AxisId::X));
    EXPECT_TRUE(unramped.port.rises.empty());
}

TEST(UnrampedMove, SlowToStopEndsAtTheNextStep) {
    RampMachine m(0, 0);
    m.display.nested = [&] { m.machine.ramp.slowToStop = true; };
    ASSERT_EQ(m.moveBy(0.1f, 0.0f), MoveResult::Held);
    EXPECT_EQ(m.machine.state.position[0], 1);
    ASSERT_EQ(finishMove(m.machine), MoveResult::Done);
    EXPECT_EQ(m.machine.state.position[0], 10);
}

}  // namespace
}  // namespace vorlath
