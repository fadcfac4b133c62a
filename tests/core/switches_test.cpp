// Switches, homing, the touch-off and the output pin against the simulated machine: the
// machine counts the real step edges on the port and closes its switches where its file
// says, so every position below is where the tool really is, not what the core believes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/machine/manual_motion.h"
#include "core/machine/move.h"
#include "core/switches/homing.h"
#include "core/switches/input_monitor.h"
#include "core/switches/output_pin.h"
#include "core/switches/touch_off.h"
#include "platform/simulated_machine.h"
#include "platform/virtual_counter.h"
#include "tests/support/sample_settings.h"

namespace vorlath {
namespace {

constexpr double kStepMm = 1.0 / 400;  // the sample machine's 400 pulses per mm

SimulatedMachineLayout layoutFrom(const char* text) {
    auto parsed = parseSimulatedMachine(text);
    EXPECT_TRUE(std::holds_alternative<SimulatedMachineLayout>(parsed))
        << std::get<std::string>(parsed);
    return std::get<SimulatedMachineLayout>(parsed);
}

// Microsecond ticks that pass only in waits, as VirtualCounter; with `seed` set, every
// seventh wait comes up to 3 ms late (a pseudo-random amount), as a thread held off its CPU.
class JitterCounter final : public MonotonicCounter {
public:
    int64_t frequency() override { return 1000000; }
    int64_t count() override { return now_; }
    void spinUntil(int64_t target) override {
        if (target > now_) now_ = target;
        if (seed != 0 && ++waits_ % 7 == 0) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            now_ += static_cast<int64_t>((seed >> 33) % 3000);
        }
    }
    uint64_t seed = 0;

private:
    int64_t now_ = 0;
    int64_t waits_ = 0;
};

// The sample machine on the simulated port, with `configure` wiring its inputs.
struct SwitchBench {
    SimulatedPort port;
    JitterCounter counter;
    NullStepDisplay display;
    NullEventPump pump;
    Machine machine{port, counter, display, pump};
    InputMonitor monitor;
    SimulatedMachine sim;

    SwitchBench(const char* machineFile, void (*configure)(IoSettings&))
        : sim(layoutFrom(machineFile)) {
        machine.state = test::sampleMachine();
        configure(machine.state.settings.io);
        machine.state.stepDelayUs = 25;
        machine.inputs = &monitor;
        sim.setSettings(machine.state.settings);
        sim.attach(port);
    }
    double at(AxisId axis) const { return sim.positionMm(axis); }
    bool outputPinHigh() { return (port.dataRegister(888) >> 7) & 1; }  // pin 9
    MoveResult moveTo(double x, double y, double z) {
        MachineState& s = machine.state;
        s.target[0] = static_cast<float>(x);
        s.target[1] = static_cast<float>(y);
        s.target[2] = static_cast<float>(z);
        const MoveResult r = executeMove(machine);
        placeProgramAtTool(s);
        s.start[0] = s.target[0];
        s.start[1] = s.target[1];
        s.start[2] = s.target[2];
        machine.flags.abortRequested = false;
        return r;
    }
};

// Home-and-limit switches on three pins (the Z one inverted, as a normally-closed switch
// is wired), an E-stop, a probe and the output on pin 9.
void fullMachine(IoSettings& io) {
    io.inputs[0] = {InputRole::HomeLimitX, false};
    io.inputs[1] = {InputRole::HomeLimitY, false};
    io.inputs[2] = {InputRole::HomeLimitZ, true};
    io.inputs[3] = {InputRole::EStop, false};
    io.inputs[4] = {InputRole::Probe, false};
    io.outputPin = 9;
    io.homing.homeOffsetMm[0] = -1.0f;
    io.homing.homeOffsetMm[2] = 40.0f;
    io.probe.plateThicknessMm = 1.5f;
}

constexpr const char* kTable = R"(# a small engraver
x_start = 12.3
x_min = 0
x_max = 200
y_start = 7
y_min = 0
y_max = 150
z_start = 25.2
z_min = -60
z_max = 30
z_plate = -5   # top of the plate
)";

// Ramped (a start speed below the latch speed, so every phase ramps), the latch stops
// beyond the switch; the position is still set at the reading that found it.
TEST(Homing, FindsEachSwitchInOrderAndSetsThePositionWithinOneStep) {
    for (const bool ramped : {false, true}) {
        SCOPED_TRACE(ramped ? "ramped" : "unramped");
        SwitchBench bench(kTable, fullMachine);
        if (ramped) {
            for (AxisRamp& ramp : bench.machine.state.settings.ramps.axis) ramp = {50, 6};
            bench.machine.state.settings.io.homing.searchMmPerMin = 1200;
            bench.machine.state.settings.io.homing.latchMmPerMin = 300;  // 0.25 mm to stop
            bench.sim.setSettings(bench.machine.state.settings);
        }
        const HomingReport report = homeMachine(bench.machine);
        ASSERT_EQ(report.outcome, HomingOutcome::Done);
        EXPECT_EQ(report.homedAxes, 3);
        // Latched at the first reading that shows the switch closed, then pulled off by 1 mm:
        // the controller's position is the home offset at the switch, within one step.
        const MachineState& s = bench.machine.state;
        const struct {
            AxisId axis;
            double switchMm, offsetMm, pulledOffMm;
        } axes[] = {
            {AxisId::X, 0.0, -1.0, 1.0}, {AxisId::Y, 0.0, 0.0, 1.0}, {AxisId::Z, 30.0, 40.0, -1.0}};
        for (const auto& a : axes) {
            const double controllerMm = s.position[index(a.axis)] * kStepMm;
            if (!ramped) {
                EXPECT_NEAR(bench.at(a.axis), a.switchMm + a.pulledOffMm, kStepMm)
                    << axisLetter(a.axis);
            }
            EXPECT_NEAR(controllerMm - bench.at(a.axis), a.offsetMm - a.switchMm, kStepMm + 1e-9)
                << axisLetter(a.axis);
        }
        if (!ramped) {
            EXPECT_EQ(s.position[0], 0);
            EXPECT_EQ(s.position[2], 39 * 400);
            EXPECT_FLOAT_EQ(s.start[2], 39.0f);  // the program's Z follows
        } else {
            // It stopped 0.25 mm beyond the switch (toward -X) before the 1 mm pull-off.
            EXPECT_NEAR(s.position[0] * kStepMm, -0.25, 0.05);
        }
        EXPECT_FALSE(bench.monitor.snapshot().anyLimit()) << "pulled off: programs may run";
        EXPECT_EQ(s.stepDelayUs, 25);  // the step delay in force is kept
        EXPECT_FALSE(bench.monitor.snapshot().positionUnknown);
        EXPECT_EQ(bench.machine.ramp.health.minIntervalViolations, 0);
    }
}

// Homing leaves the way each axis last moved known (its pull-off), so a move on that way
// takes up no play and one against it does. The simulated machine has no play: it counts
// every pulse, take-up pulses included, as motion of the axis.
TEST(Homing, LeavesTheWayEachAxisLastMovedKnownForBacklash) {
    SwitchBench bench(kTable, fullMachine);
    bench.machine.state.settings.backlash = BacklashSettings{{0.05f, 0.0f, 0.1f}};  // 20, 40
    ASSERT_EQ(homeMachine(bench.machine).outcome, HomingOutcome::Done);
    ASSERT_NEAR(bench.at(AxisId::X), 1.0, kStepMm);
    ASSERT_NEAR(bench.at(AxisId::Z), 29.0, kStepMm);
    const MachineState& s = bench.machine.state;
    const int64_t before[3] = {s.backlash.takeUpTotal[0], s.backlash.takeUpTotal[1],
                               s.backlash.takeUpTotal[2]};
    EXPECT_EQ(bench.moveTo(2, 1, 38), MoveResult::Done);  // the pull-offs' ways: none
    EXPECT_NEAR(bench.at(AxisId::X), 3.0, kStepMm);
    EXPECT_NEAR(bench.at(AxisId::Z), 28.0, kStepMm);
    EXPECT_EQ(s.backlash.takeUpTotal[0], before[0]);
    EXPECT_EQ(s.backlash.takeUpTotal[2], before[2]);
    EXPECT_EQ(bench.moveTo(1, 1, 39), MoveResult::Done);  // both reverse
    EXPECT_NEAR(bench.at(AxisId::X), 3.0 - 1.0 - 0.05, kStepMm);
    EXPECT_NEAR(bench.at(AxisId::Z), 28.0 + 1.0 + 0.1, kStepMm);
    EXPECT_EQ(s.backlash.takeUpTotal[0], before[0] + 20);
    EXPECT_EQ(s.backlash.takeUpTotal[2], before[2] + 40);
    EXPECT_EQ(s.position[0], 400);
}

// Stopped by a shared home and limit switch at the far end, homing leaves that switch
// toward home first instead of backing off further into the far end.
TEST(Homing, LeavesASharedSwitchAtTheFarEndTowardHome) {
    SwitchBench bench("x_start = 190\nx_min = 0\nx_max = 200\ny_start = 5\ny_min = 0\nz_max = 5\n",
                      fullMachine);
    EXPECT_EQ(bench.moveTo(20, 0, 0), MoveResult::Aborted);  // the X switch at 200
    ASSERT_TRUE(bench.monitor.snapshot().limit[0]);
    const HomingReport report = homeMachine(bench.machine);
    EXPECT_EQ(report.outcome, HomingOutcome::Done);
    EXPECT_NEAR(bench.at(AxisId::X), 0.0 + 1.0, kStepMm);  // homed at 0, pulled off 1 mm
    EXPECT_FALSE(bench.monitor.snapshot().positionUnknown);
}

// Each outcome that is not a homed machine, and how far the tool moved meanwhile.
TEST(Homing, RefusesOrStopsAndSaysWhy) {
    struct Case {
        const char* what;
        const char* file;
        void (*configure)(IoSettings&);
        HomingOutcome outcome;
        AxisId axis;
        bool moved;
    };
    const Case cases[] = {
        {"an axis without a home pin", kTable,
         [](IoSettings& io) {
             fullMachine(io);
             io.inputs[1].role = InputRole::LimitY;
         },
         HomingOutcome::NoHomePin, AxisId::Y, false},
        {"E-stop pressed", "estop = 1\n", fullMachine, HomingOutcome::RefusedEStop, AxisId::X,
         false},
        {"no axis in the order", kTable,
         [](IoSettings& io) {
             fullMachine(io);
             io.homing.order[0] = '\0';
         },
         HomingOutcome::NoHomePin, AxisId::X, false},
        {"switch beyond the maximum travel", "z_start=0\nz_max=200\n",
         [](IoSettings& io) {
             fullMachine(io);
             io.homing.maxTravelMm[2] = 5.0f;
         },
         HomingOutcome::SwitchNotFound, AxisId::Z, true},
        {"a home switch that never opens", "z_start=0\nz_max=-1000\n",
         [](IoSettings& io) {
             fullMachine(io);
             io.inputs[2].role = InputRole::HomeZ;
         },
         HomingOutcome::SwitchStuck, AxisId::Z, true},
    };
    for (const Case& c : cases) {
        SwitchBench bench(c.file, c.configure);
        const HomingReport report = homeMachine(bench.machine);
        EXPECT_EQ(report.outcome, c.outcome) << c.what;
        EXPECT_EQ(report.axis, c.axis) << c.what;
        EXPECT_EQ(bench.sim.steps(c.axis) != 0, c.moved) << c.what;
        if (c.outcome == HomingOutcome::SwitchNotFound) {
            EXPECT_EQ(bench.sim.steps(AxisId::Z), 5 * 400) << "bounded by the travel";
        }
        if (c.moved) {
            EXPECT_TRUE(bench.monitor.snapshot().positionUnknown) << c.what;
        }
    }
}

// Homes Y alone, with `home` on pin 11.
void onlyY(IoSettings& io, InputRole home, float backOffMm) {
    io.inputs[1].role = home;
    io.homing.order[0] = 'Y';
    io.homing.order[1] = '\0';
    io.homing.backOffMm = backOffMm;
}

// Settings and starting points that would drive an axis into an end of its travel: every
// phase stays inside the travel and stops at a limit switch, and a homing that did not find
// home leaves the position unknown. Y travels 0..150 with its home switch at 0.
TEST(Homing, NeverDrivesAnAxisIntoAnEnd) {
    struct Case {
        const char* what;
        const char* file;
        void (*configure)(IoSettings&);
        HomingOutcome outcome;
        AxisId axis;
        double lowestMm, highestMm;  // where the machine's axis may end
        bool unknown;                // the position is unknown afterwards
    };
    constexpr const char* kY = "y_start = 40\ny_min = 0\ny_max = 150\n";
    const Case cases[] = {
        {"a back-off longer than the axis, shared switch", kY,
         [](IoSettings& io) { onlyY(io, InputRole::HomeLimitY, 200.0f); },
         HomingOutcome::LimitReached, AxisId::Y, 150.0 - kStepMm, 150.0 + kStepMm, true},
        {"a back-off longer than the axis, separate limit", kY,
         [](IoSettings& io) {
             onlyY(io, InputRole::HomeY, 200.0f);
             io.inputs[2].role = InputRole::LimitY;
         },
         HomingOutcome::LimitReached, AxisId::Y, 150.0 - kStepMm, 150.0 + kStepMm, true},
        {"a back-off longer than the travel", kY,
         [](IoSettings& io) { onlyY(io, InputRole::HomeLimitY, 1e30f); },
         HomingOutcome::BackOffBeyondTravel, AxisId::Y, 40.0, 40.0, false},
        {"resting on the shared switch at the far end at power-on",
         "x_start = 200\nx_min = 0\nx_max = 200\n",
         [](IoSettings& io) {
             io.inputs[0].role = InputRole::HomeLimitX;
             io.homing.order[0] = 'X';
             io.homing.order[1] = '\0';
         },
         HomingOutcome::SwitchClosedAtStart, AxisId::X, 200.0, 200.0, true},
    };
    for (const Case& c : cases) {
        SwitchBench bench(c.file, c.configure);
        const HomingReport report = homeMachine(bench.machine);
        EXPECT_EQ(report.outcome, c.outcome) << c.what;
        EXPECT_EQ(report.axis, c.axis) << c.what;
        EXPECT_GE(bench.at(c.axis), c.lowestMm - 1e-9) << c.what;
        EXPECT_LE(bench.at(c.axis), c.highestMm + 1e-9) << c.what;
        EXPECT_EQ(bench.monitor.snapshot().positionUnknown, c.unknown) << c.what;
    }
}

TEST(Limits, StopWithinOneStepAndAllowOnlyMotionAwayFromTheSwitch) {
    SwitchBench bench("x_max = 10\n", [](IoSettings& io) {
        io.inputs[2] = {InputRole::LimitX, false};
        io.outputPin = 9;
    });
    bench.machine.state.outputWanted = true;
    syncOutput(bench.machine);
    ASSERT_TRUE(bench.outputPinHigh());

    EXPECT_EQ(bench.moveTo(20, 0, 0), MoveResult::Aborted);
    EXPECT_GE(bench.at(AxisId::X), 10.0 - 1e-9);
    EXPECT_LT(bench.at(AxisId::X), 10.0 + kStepMm + 1e-9);  // within one step of the switch
    const InputSnapshot stopped = bench.monitor.snapshot();
    EXPECT_TRUE(stopped.limit[0]);
    EXPECT_TRUE(stopped.positionUnknown);
    EXPECT_EQ(stopped.lastStop, InputStop::Limit);
    EXPECT_EQ(bench.monitor.jobStop(), InputStop::Limit);
    EXPECT_FALSE(bench.outputPinHigh()) << "a limit stop switches the output off";
    // The program's idea of the tool is where it stopped.
    EXPECT_NEAR(bench.machine.state.start[0], bench.at(AxisId::X), 1e-4);

    const int64_t before = bench.sim.steps(AxisId::X);
    EXPECT_EQ(jogAxis(bench.machine, AxisId::X, +1, 1.0f), JogResult::Aborted);
    EXPECT_EQ(bench.sim.steps(AxisId::X), before) << "no step further into the switch";
    bench.machine.flags.abortRequested = false;
    EXPECT_EQ(jogAxis(bench.machine, AxisId::X, -1, 1.0f), JogResult::Done);
    EXPECT_EQ(bench.sim.steps(AxisId::X), before - 400) << "away from it is allowed";
    EXPECT_TRUE(bench.monitor.snapshot().positionUnknown) << "until homed or confirmed";
    bench.monitor.confirmPosition();
    EXPECT_FALSE(bench.monitor.snapshot().positionUnknown);
}

TEST(EStop, RefusesEveryMotionAndSwitchesTheOutputOff) {
    SwitchBench bench("", fullMachine);
    bench.machine.state.outputWanted = true;
    syncOutput(bench.machine);
    ASSERT_TRUE(bench.outputPinHigh());

    // Pressed during a move: no step after the reading that shows it.
    bench.machine.state.target[0] = 5.0f;
    int steps = 0;
    // Presses it in the middle of the 100th step.
    struct PressAfter final : StepDisplay {
        int& steps;
        SimulatedMachine& sim;
        PressAfter(int& s, SimulatedMachine& m) : steps(s), sim(m) {}
        void toolAtSteps(int32_t, int32_t, int32_t) override { step(); }
        void zAtMm(double) override { step(); }
        void axisAtMm(AxisId, double) override {}
        void step() {
            if (++steps == 100) sim.pressEStop(true);
        }
    } display(steps, bench.sim);
    Machine pressed{bench.port, bench.counter, display, bench.pump};
    pressed.state = bench.machine.state;
    pressed.inputs = &bench.monitor;
    EXPECT_EQ(executeMove(pressed), MoveResult::Aborted);
    EXPECT_EQ(bench.sim.steps(AxisId::X), 100);
    EXPECT_FALSE(bench.outputPinHigh());
    EXPECT_FALSE(pressed.state.outputWanted) << "forgotten, so the next move keeps it off";
    EXPECT_EQ(bench.monitor.snapshot().lastStop, InputStop::EStop);
    EXPECT_FALSE(bench.monitor.snapshot().positionUnknown) << "no step was lost";

    pressed.flags.abortRequested = false;
    EXPECT_EQ(jogAxis(pressed, AxisId::Y, +1, 1.0f), JogResult::Aborted);
    pressed.flags.abortRequested = false;
    EXPECT_EQ(homeMachine(pressed).outcome, HomingOutcome::RefusedEStop);
    EXPECT_EQ(touchOffZ(pressed).outcome, TouchOffOutcome::RefusedEStop);
    EXPECT_EQ(bench.sim.steps(AxisId::Y), 0);
    EXPECT_EQ(bench.sim.steps(AxisId::Z), 0);

    // Released: motion is allowed again once it has read open kReleaseReadings times.
    bench.sim.pressEStop(false);
    pressed.flags.abortRequested = false;
    EXPECT_EQ(jogAxis(pressed, AxisId::Y, +1, 1.0f), JogResult::Aborted) << "one open reading";
    for (int i = 0; i < InputMonitor::kReleaseReadings; ++i) bench.monitor.poll(pressed);
    EXPECT_FALSE(bench.monitor.snapshot().eStop);
    pressed.flags.abortRequested = false;
    EXPECT_EQ(jogAxis(pressed, AxisId::Y, +1, 1.0f), JogResult::Done);
}

TEST(TouchOff, LatchesTheStepCountAtContactAndSetsZToThePlate) {
    for (const int32_t second : {0, 10}) {
        SwitchBench bench(kTable, [](IoSettings& io) { fullMachine(io); });
        bench.machine.state.settings.io.probe.secondMmPerMin = second;
        bench.machine.state.settings.io.probe.travelMm = 40.0f;
        bench.machine.state.position[2] = 1234;  // Z's count before: anything
        const TouchOffReport report = touchOffZ(bench.machine);
        ASSERT_EQ(report.outcome, TouchOffOutcome::Done) << second;
        // The plate is 30.2 mm below the start: 12080 steps down, the first contact.
        EXPECT_EQ(report.contactSteps, 1234 - 12080) << second;
        EXPECT_EQ(report.stoppedSteps, report.contactSteps) << second;
        // Z at contact reads 1.5 (the plate), then lifts by the 2 mm retract.
        EXPECT_EQ(report.zSteps, (1.5 + 2.0) * 400) << second;
        EXPECT_NEAR(bench.at(AxisId::Z), -5.0 + 2.0, 1e-9) << second;
        EXPECT_FLOAT_EQ(bench.machine.state.start[2], 3.5f) << second;
    }
}

// With ramps on Z the probing move slows to a stop after the contact: it stops further
// down, and the latched count, not the stopped one, is where the plate is.
TEST(TouchOff, WithRampsTheLatchedContactCountsNotWhereTheMoveStopped) {
    SwitchBench bench(kTable, [](IoSettings& io) {
        fullMachine(io);
        io.probe.travelMm = 40.0f;
        io.probe.probeMmPerMin = 60;  // well above the start speed: a real ramp down
    });
    bench.machine.state.settings.ramps.axis[2] = {20, 6};
    bench.sim.setSettings(bench.machine.state.settings);
    const TouchOffReport report = touchOffZ(bench.machine);
    ASSERT_EQ(report.outcome, TouchOffOutcome::Done);
    EXPECT_EQ(report.contactSteps, -12080);  // 30.2 mm down: the plate at machine -5
    EXPECT_LT(report.stoppedSteps, report.contactSteps) << "it slowed down past the plate";
    // Controller Z against the machine: the contact point reads 1.5 at machine -5.
    const double controllerZ = bench.machine.state.position[2] * kStepMm;
    EXPECT_NEAR(bench.at(AxisId::Z) - controllerZ, -5.0 - 1.5, 1e-6);
    EXPECT_FALSE(bench.machine.ramp.slowToStop.load());
    EXPECT_FLOAT_EQ(bench.machine.state.start[0], 0.0f);  // X and Y kept
}

// The result is the latched count, whatever the timing: with ramps on Z, at a probe speed
// within Z's start speed (it stops at the contact step) and above it (it slows to a stop
// past the plate), runs delayed at different steps end with the same Z, the plate's
// thickness plus the retract above the contact point.
TEST(TouchOff, ZIsTheSameOnEveryRunWhateverTheTiming) {
    for (const int32_t probeSpeed : {60, 600}) {
        SCOPED_TRACE(probeSpeed);
        std::vector<TouchOffReport> reports;
        for (const uint64_t seed : {0, 1, 2, 3, 4}) {
            SwitchBench bench(kTable, [](IoSettings& io) {
                fullMachine(io);
                io.probe.travelMm = 40.0f;
            });
            bench.machine.state.settings.io.probe.probeMmPerMin = probeSpeed;
            bench.machine.state.settings.ramps.axis[2] = {20, 60};
            bench.sim.setSettings(bench.machine.state.settings);
            bench.counter.seed = seed;
            reports.push_back(touchOffZ(bench.machine));
            ASSERT_EQ(reports.back().outcome, TouchOffOutcome::Done) << seed;
            // Controller Z against the machine: the contact point reads 1.5 at machine -5.
            EXPECT_NEAR(bench.at(AxisId::Z) - bench.machine.state.position[2] * kStepMm, -5.0 - 1.5,
                        1e-6)
                << seed;
        }
        for (const TouchOffReport& r : reports) {
            EXPECT_EQ(r.contactSteps, reports.front().contactSteps);
            EXPECT_EQ(r.zSteps, reports.front().zSteps);  // where it stopped may differ
        }
        EXPECT_EQ(reports.front().zSteps, (1.5 + 2.0) * 400);
        const TouchOffReport& r = reports.front();
        EXPECT_EQ(r.contactSteps, -12080);  // 30.2 mm down: the plate at machine -5
        if (probeSpeed <= 60) {
            EXPECT_LE(r.contactSteps - r.stoppedSteps, 1);
        } else {
            EXPECT_LT(r.stoppedSteps, r.contactSteps) << "it slowed down past the plate";
        }
    }
}

TEST(TouchOff, RefusesWithoutAProbeOrInContactAndStopsAtTheTravel) {
    SwitchBench none("", [](IoSettings&) {});
    EXPECT_EQ(touchOffZ(none.machine).outcome, TouchOffOutcome::NoProbePin);

    SwitchBench touching("z_plate = 0\n", fullMachine);
    EXPECT_EQ(touchOffZ(touching.machine).outcome, TouchOffOutcome::ProbeInContact);
    EXPECT_EQ(touching.sim.steps(AxisId::Z), 0);

    SwitchBench tooHigh("", [](IoSettings& io) {
        fullMachine(io);
        io.probe.retractMm = 1e30f;  // beyond Z's 100 mm travel: no lift without an end
    });
    EXPECT_EQ(touchOffZ(tooHigh.machine).outcome, TouchOffOutcome::RetractBeyondTravel);
    EXPECT_EQ(tooHigh.sim.steps(AxisId::Z), 0);

    SwitchBench far("z_plate = -50\n", fullMachine);
    const TouchOffReport missed = touchOffZ(far.machine);
    EXPECT_EQ(missed.outcome, TouchOffOutcome::NoContact);
    EXPECT_EQ(far.sim.steps(AxisId::Z), -20 * 400) << "the configured travel, no more";
    EXPECT_EQ(far.machine.state.position[2], -20 * 400) << "Z is not set";
}

// A bouncing limit: active from its first closed reading, released only after three open
// readings in a row.
TEST(InputMonitor, LimitsActAtOnceAndReleaseAfterThreeOpenReadings) {
    struct Reading {
        bool closed;
        bool active;
    };
    const Reading sequence[] = {{false, false}, {true, true},  {false, true}, {true, true},
                                {false, true},  {false, true}, {false, false}};
    SimulatedPort port;
    InputMonitor monitor;
    PortSettings settings = test::sampleSettings();
    settings.io.inputs[0].role = InputRole::LimitY;
    struct Source final : PortStatusSource {
        bool closed = false;
        uint8_t status(int32_t) override { return statusFromInputLevels(closed ? 1 : 0); }
    } source;
    port.setStatusSource(&source);
    for (const Reading& r : sequence) {
        source.closed = r.closed;
        monitor.poll(port, settings);
        EXPECT_EQ(monitor.snapshot().limit[1], r.active);
    }
}

TEST(SimulatedMachineFile, NamesTheFirstBadLine) {
    for (const char* bad : {"x_start = 1\nw_min = 3\n", "x_start\n", "z_plate = deep\n"}) {
        auto parsed = parseSimulatedMachine(bad);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << bad;
        EXPECT_NE(std::get<std::string>(parsed).find("line"), std::string::npos);
    }
}

}  // namespace
}  // namespace vorlath
