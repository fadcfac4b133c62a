// Ramped programs read back from their step pulses alone, on a counter whose count is the
// nominal time: what a motor would be asked to follow at reversals, at starts and stops, on
// small circles and at the top rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "core/machine/manual_motion.h"
#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "gcode/program_runner.h"
#include "platform/virtual_counter.h"
#include "tests/gcode/runner_fakes.h"
#include "tests/support/step_pulses.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

using test::EdgeRun;
using test::gapsOf;
using test::mergedEdges;
using test::PulsePort;
using test::reversalsOf;
using test::runsOf;
using test::StepEdge;

constexpr int kX = 0, kY = 1, kZ = 2;
constexpr int32_t kPulsesPerMm = 400;

// The sample machine (400 pulses per mm, 600 and 300 mm/min) with ramps: X and Y 300 mm/s^2
// from 90 mm/min, Z 200 mm/s^2 from 60 mm/min; the tool at 0, nothing run.
class PulseRig {
public:
    PulseRig() {
        PortSettings& p = machine.state.settings;
        p.portAddress = 888;
        for (int a = 0; a < kAxisCount; ++a) {
            p.axis[a] = AxisSettings{2 + 2 * a, 3 + 2 * a, 0, kPulsesPerMm};
        }
        p.maxFeedSpeed = 600;
        p.maxMillingSpeed = 300;
        p.ramps.axis[kX] = {300, 90};
        p.ramps.axis[kY] = {300, 90};
        p.ramps.axis[kZ] = {200, 60};
        machine.state.scale = 1.0f;
        machine.state.stepDelayUs = stepDelayFor(p, p.maxFeedSpeed);
        deriveStepSizes(machine.state);
        port.watch(machine.state, clock);
    }

    // Every axis: its acceleration (mm/s^2) and start speed (mm/min).
    void setRamps(int32_t accel, int32_t startMmPerMin) {
        for (AxisRamp& ramp : machine.state.settings.ramps.axis) ramp = {accel, startMmPerMin};
    }
    // Runs `program` from where the machine stands, recording its pulses afresh.
    void run(const std::string& program) {
        port.clear();
        const std::string path = folder.file("program.GC");
        test::writeBytes(path, program);
        controls.nextChoice = path;
        ASSERT_EQ(openProgramFile(machine, runner, controls), OpenResult::Opened);
        runStart = clock.count();
        ASSERT_EQ(runProgram(machine, runner, controls).end, RunEnd::Stopped);
        EXPECT_EQ(machine.ramp.health.minIntervalViolations, 0);
        EXPECT_EQ(machine.ramp.health.replans, 0);
    }
    const std::vector<StepEdge>& edges(int axis) const {
        return port.edges[static_cast<std::size_t>(axis)];
    }
    // The interval of an axis's start speed, in microseconds (whole counts: one less).
    double startInterval(int axis) const {
        const AxisRamp& ramp = machine.state.settings.ramps.axis[axis];
        return 60.0 * 1e6 / (ramp.startSpeedMmPerMin * kPulsesPerMm) - 1.0;
    }

    PulsePort port;
    VirtualCounter clock;
    testing::StepHookDisplay display;
    testing::ScriptedPump pump;
    Machine machine{port, clock, display, pump};
    ProgramRunner runner;
    testing::FakeControls controls;
    test::TempFolder folder{"vorlath-pulses-"};
    int64_t runStart = 0;
};

// Every reversal of an axis between two moves is a stop: the interval into the turn, the gap
// of the turn itself and the first interval after it are each no shorter than the start
// speed's on the reversing axis, whether the path turns back on itself or turns by a few
// degrees while one axis changes direction. Where that axis makes most of the ticks the
// path itself stops: so do the interpolation's ticks.
TEST(MotorPulses, ReversalsAreStopsAtTheStartSpeedOnBothSides) {
    struct Case {
        const char* name;
        const char* program;
        int axis;           // the axis that reverses
        std::size_t ticks;  // the first move's ticks
        bool pathStops;
    } cases[] = {
        {"out and back", "G1 X10\nG1 X0\nM2\n", kX, 4000, true},
        {"zigzag", "G1 X5 Y5\nG1 X10 Y0\nM2\n", kY, 4000, true},
        {"shallow turn", "G1 X10 Y0.5\nG1 X20 Y0\nM2\n", kY, 4200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PulseRig rig;
        rig.run(c.program);
        const auto edges = [&](int axis) { return rig.edges(axis); };
        const auto startInterval = [&](int axis) { return rig.startInterval(axis); };
        const std::vector<std::size_t> turns = reversalsOf(edges(c.axis));
        ASSERT_EQ(turns.size(), 1u);
        const std::vector<int64_t> gaps = gapsOf(edges(c.axis));
        const std::size_t t = turns[0];  // gaps[t - 1] is the turn
        ASSERT_GE(t, 2u);
        ASSERT_LT(t, gaps.size());
        for (std::size_t i = t - 2; i <= t; ++i) {
            EXPECT_GE(static_cast<double>(gaps[i]), startInterval(c.axis)) << "gap " << i;
        }
        const std::vector<int64_t> ticks = gapsOf(mergedEdges(edges(kX), edges(kY)));
        ASSERT_GT(ticks.size(), c.ticks);
        if (!c.pathStops) {
            EXPECT_LT(static_cast<double>(ticks[c.ticks - 1]), startInterval(kX) / 4);
            continue;
        }
        for (std::size_t i = c.ticks - 2; i <= c.ticks; ++i) {
            EXPECT_GE(static_cast<double>(ticks[i]), startInterval(kX)) << "tick gap " << i;
        }
    }
}

// No tick and no axis faster than the step delay's rate, whatever the start speed: a start
// speed at the top rate on a move along X that turns into a diagonal (whose ticks per
// millimetre are more) must not carry X's exit speed into the diagonal's ticks.
TEST(MotorPulses, NoTickFasterThanTheStepDelayWhateverTheStartSpeed) {
    PulseRig rig;
    rig.setRamps(500, 1500);  // 10,000 steps/s: the top rate of G1 at 300 mm/min
    rig.run("G1 X10 Y0\nG1 X20 Y7\nM2\n");
    const int64_t topInterval = 2 * rig.machine.state.stepDelayUs;  // 100 us
    ASSERT_EQ(topInterval, 100);
    for (const std::vector<StepEdge>& edges :
         {rig.edges(kX), rig.edges(kY), mergedEdges(rig.edges(kX), rig.edges(kY))}) {
        for (int64_t gap : gapsOf(edges)) ASSERT_GE(gap, topInterval - 1);
    }
    EXPECT_EQ(rig.edges(kX).size() + rig.edges(kY).size(), 8000u + 2800u);
}

// A circle of 100 chords of 0.05 mm (radius 0.80 mm) at the feed: each axis's acceleration
// read from its pulses over 10 ms windows stays within its limit. Allowance: 10 %. The
// positions come from the pulses, and an axis's step waits for a tick the other axis may
// hold, up to one tick late; over 10 ms windows that reads as up to 8 % of the acceleration
// on a straight shallow line, whose true figure is known.
TEST(MotorPulses, ASmallCircleOfChordsStaysWithinEachAxissAcceleration) {
    const double radius = 0.05 / (2 * std::sin(std::numbers::pi / 100));
    std::string program;
    for (int i = 1; i <= 100; ++i) {
        const double angle = 2 * std::numbers::pi * i / 100;
        char line[64];
        std::snprintf(line, sizeof line, "G1 X%.4f Y%.4f\n", radius * std::cos(angle) - radius,
                      radius * std::sin(angle));
        program += line;
    }
    PulseRig rig;
    rig.run(program + "M2\n");
    for (int axis : {kX, kY}) {
        SCOPED_TRACE(axis);
        ASSERT_GT(rig.edges(axis).size(), 1200u);
        const double peak = test::peakAcceleration(rig.edges(axis), 10000, 1e6) / kPulsesPerMm;
        EXPECT_LE(peak, 300 * 1.10);
    }
}

// The first two intervals of a part that starts from rest are the start speed's, never
// shorter: the first step's interval counts from the previous rising edge on the part's
// axes, or, from standstill, from the moment the part starts (here: the start of the run),
// since a motor at rest is taken to be at its start speed one interval before its first
// step. From standstill, after a reversal, after a stop for a Z part, after the end of a
// run, and for an axis that starts at a corner.
TEST(MotorPulses, TheFirstTwoIntervalsAfterRestAreTheStartSpeeds) {
    struct Case {
        const char* name;
        const char* before;  // run first, not recorded ("" for none)
        const char* program;
        int axis;        // kX, kY, kZ; -1: X and Y ticks together
        std::size_t at;  // the index of the part's first edge in the recording
    } cases[] = {
        {"X from standstill", "", "G1 X2\nM2\n", kX, 0},
        {"diagonal ticks from standstill", "", "G1 X2 Y1.3\nM2\n", -1, 0},
        {"Y from standstill", "", "G1 Y-2\nM2\n", kY, 0},
        {"Z from standstill", "", "G1 Z-1\nM2\n", kZ, 0},
        {"after a reversal", "", "G1 X2\nG1 X1\nM2\n", kX, 800},
        {"after a stop for Z", "", "G1 X2\nG1 Z-0.5\nG1 X4\nM2\n", kX, 800},
        {"Z after X/Y", "", "G1 X2 Z-0.5\nM2\n", kZ, 0},
        {"Y after a corner from X", "", "G1 X5\nG1 X5 Y5\nM2\n", kY, 0},
        {"after the end of a run", "G1 X2\nM2\n", "G1 X4\nM2\n", kX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PulseRig rig;
        if (*c.before != 0) rig.run(c.before);
        rig.run(c.program);
        const std::vector<StepEdge> edges =
            c.axis < 0 ? mergedEdges(rig.edges(kX), rig.edges(kY)) : rig.edges(c.axis);
        ASSERT_GT(edges.size(), c.at + 2);
        // The previous edge of the part's axes, or the run's start.
        const std::vector<StepEdge> ticks = mergedEdges(rig.edges(kX), rig.edges(kY));
        int64_t from = rig.runStart;
        for (const StepEdge& e : c.axis == kZ ? std::vector<StepEdge>{} : ticks) {
            if (e.time < edges[c.at].time) from = e.time;
        }
        if (c.at > 0) from = std::max(from, edges[c.at - 1].time);
        const double start = rig.startInterval(c.axis < 0 ? kX : c.axis);
        EXPECT_GE(static_cast<double>(edges[c.at].time - from), start);
        EXPECT_GE(static_cast<double>(edges[c.at + 1].time - edges[c.at].time), start);
    }
}

// A straight line cut into 0.01 mm pieces accelerates through its junctions as one line:
// no step is held back at a junction (which bunched the steps after it: intervals 914, 873,
// 772 us where the profile gives 914, 834, 772), so the rate implied by successive
// intervals never changes faster than the acceleration. Allowance: 3 %, and whole
// microseconds of rounding at each edge.
TEST(MotorPulses, CollinearPiecesAccelerateThroughTheirJunctionsWithinTheAcceleration) {
    std::string program;
    for (int i = 1; i <= 200; ++i) program += "G1 X" + std::to_string(i / 100.0) + "\n";
    PulseRig rig;
    rig.run(program + "M2\n");
    const std::vector<int64_t> gaps = gapsOf(rig.edges(kX));
    ASSERT_EQ(gaps.size(), 799u);
    const double accel = 300.0 * kPulsesPerMm;  // steps/s^2
    for (std::size_t i = 1; i < gaps.size(); ++i) {
        const double before = static_cast<double>(gaps[i - 1]),
                     after = static_cast<double>(gaps[i]);
        const double change = std::fabs(1e6 / after - 1e6 / before);
        const double seconds = (before + after) / 2e6;
        const double rounding = 1e6 / (after - 1) - 1e6 / after + 1e6 / (before - 1) - 1e6 / before;
        EXPECT_LE(change, accel * 1.03 * seconds + rounding) << "interval " << i;
    }
}

// Backlash: X 0.05 mm (20 steps), Y 0.025 mm (10 steps), Z 0.1 mm (40 steps) of play.
void setPlay(PulseRig& rig) {
    rig.machine.state.settings.backlash = BacklashSettings{{0.05f, 0.025f, 0.1f}};
}

// Take-up pulses come first at every change of an axis's direction, and only there: the
// first move of an axis (nothing is known of its play at start-up), a reversal in the next
// move, a reversal after moves that left the axis at rest; never where the axis carries on
// its way, even across moves without it. Per axis, whatever the other axes do, with and
// without ramps; the position, the readouts and the steps the view is shown are those of a
// run without backlash, edge for edge.
TEST(MotorPulses, BacklashIsTakenUpExactlyWhereAnAxisChangesDirection) {
    const char* program =
        "G1 X1\nG1 X0.5\nG1 X2 Y1\nG1 X2 Y0\nG1 X0 Y0.5 Z-0.5\nG1 Z-1\nG1 X-1 Z0\nM2\n";
    using Runs = std::vector<EdgeRun>;
    const Runs x = {{true, 20}, {false, 400}, {true, -20}, {false, -200},
                    {true, 20}, {false, 600}, {true, -20}, {false, -1200}};
    const Runs y = {{true, 10}, {false, 400}, {true, -10}, {false, -400}, {true, 10}, {false, 200}};
    const Runs z = {{true, -40}, {false, -400}, {true, 40}, {false, 400}};
    for (const bool ramped : {false, true}) {
        SCOPED_TRACE(ramped ? "ramped" : "unramped");
        PulseRig plain, play;
        setPlay(play);
        int shownPlain = 0, shownPlay = 0;
        plain.display.onStep = [&] { ++shownPlain; };
        play.display.onStep = [&] { ++shownPlay; };
        if (!ramped) {
            plain.setRamps(0, 0);
            play.setRamps(0, 0);
        }
        plain.run(program);
        play.run(program);
        EXPECT_EQ(runsOf(play.edges(kX)), x);
        EXPECT_EQ(runsOf(play.edges(kY)), y);
        EXPECT_EQ(runsOf(play.edges(kZ)), z);
        EXPECT_EQ(play.machine.state.backlash.takeUpTotal[kX], 80);
        EXPECT_EQ(play.machine.state.backlash.takeUpTotal[kY], 30);
        EXPECT_EQ(play.machine.state.backlash.takeUpTotal[kZ], 80);
        for (int a = 0; a < kAxisCount; ++a) {
            EXPECT_EQ(play.machine.state.position[a], plain.machine.state.position[a]);
            std::vector<int64_t> moved, plainMoved;
            for (const StepEdge& e : play.edges(a)) {
                if (!e.takeUp) moved.push_back(e.position);
            }
            for (const StepEdge& e : plain.edges(a)) plainMoved.push_back(e.position);
            EXPECT_EQ(moved, plainMoved) << "axis " << a;
        }
        EXPECT_EQ(play.controls.readouts, plain.controls.readouts);
        EXPECT_EQ(shownPlay, shownPlain);
    }
}

// Ramped, the take-up pulses are the first ticks of their part: a reversal starts them at the
// start speed (the first two intervals), and from there the motor, take-up and steps
// together, accelerates within the axis's acceleration, read from its pulses.
TEST(MotorPulses, RampedTakeUpLiesWithinTheAcceleration) {
    PulseRig rig;
    rig.machine.state.settings.backlash = BacklashSettings{{0.2f, 0.0f, 0.0f}};  // 80 steps
    rig.run("G1 X3\nG1 X0\nM2\n");
    const std::vector<StepEdge>& edges = rig.edges(kX);
    ASSERT_EQ(edges.size(), 80u + 1200 + 80 + 1200);
    const std::vector<int64_t> gaps = gapsOf(edges);
    // The turn: the last step out, the take-up's first two pulses at the start speed.
    const std::size_t back = 80 + 1200;
    ASSERT_TRUE(edges[back].takeUp);
    EXPECT_FALSE(edges[back - 1].takeUp);
    for (std::size_t i = back - 1; i <= back + 1; ++i) {
        EXPECT_GE(static_cast<double>(gaps[i - 1]), rig.startInterval(kX)) << "gap " << i;
    }
    // Intervals shrink through the take-up into the steps: one ramp, not two.
    for (std::size_t i = back + 2; i < back + 50; ++i) {
        EXPECT_LE(gaps[i], gaps[i - 1]) << "gap " << i;
    }
    // From the first take-up pulse on (the turn itself is a stop at the start speed).
    const std::vector<StepEdge> out(edges.begin() + static_cast<std::ptrdiff_t>(back), edges.end());
    const double peak = test::peakAcceleration(test::motorEdges(out), 10000, 1e6) / kPulsesPerMm;
    EXPECT_LE(peak, 300 * 1.05);
    EXPECT_GT(peak, 300 * 0.8);
}

// Where an axis with play starts at a junction it may take up its play, at the tick rate
// whatever its share of the move: the path stops there at the start speed. Y joins an X
// move with a tenth of the ticks (without play the path runs through at several times the
// start speed) and its take-up starts at Y's start speed: the first two intervals, from the
// last X step on, as after any rest.
TEST(MotorPulses, TakeUpAtAJunctionComesAtTheStartSpeed) {
    PulseRig rig;
    rig.machine.state.settings.backlash = BacklashSettings{{0.0f, 0.1f, 0.0f}};  // 40 steps
    rig.run("G1 X5\nG1 X10 Y0.5\nM2\n");
    const std::vector<StepEdge> ticks = mergedEdges(rig.edges(kX), rig.edges(kY));
    std::size_t first = 0;
    while (first < ticks.size() && ticks[first].time != rig.edges(kY).front().time) ++first;
    ASSERT_EQ(first, 2000u);
    ASSERT_TRUE(rig.edges(kY).front().takeUp);
    for (std::size_t i = first; i < first + 2; ++i) {
        EXPECT_GE(static_cast<double>(ticks[i].time - ticks[i - 1].time), rig.startInterval(kY))
            << "tick " << i;
    }
}

// Jogs and return to origin take up the play too; a jog the way the axis last moved (by any
// motion) does not, and a homing-like run of real steps leaves the direction known.
TEST(MotorPulses, JogsAndReturnToOriginTakeUpThePlay) {
    PulseRig rig;
    rig.setRamps(0, 0);
    setPlay(rig);
    MachineState& s = rig.machine.state;
    ASSERT_EQ(jogAxis(rig.machine, AxisId::X, +1, 1.0f), JogResult::Done);
    ASSERT_EQ(jogAxis(rig.machine, AxisId::X, +1, 1.0f), JogResult::Done);
    ASSERT_EQ(jogAxis(rig.machine, AxisId::X, -1, 0.5f), JogResult::Done);
    EXPECT_EQ(runsOf(rig.edges(kX)),
              (std::vector<EdgeRun>{{true, 20}, {false, 800}, {true, -20}, {false, -200}}));
    EXPECT_EQ(s.position[kX], 600);
    rig.port.clear();
    ASSERT_EQ(returnToOrigin(rig.machine, {1.5, 0.0, 0.0}), MoveResult::Done);
    EXPECT_EQ(runsOf(rig.edges(kX)), (std::vector<EdgeRun>{{false, -600}}));
    rig.port.clear();
    ASSERT_EQ(jogAxis(rig.machine, AxisId::X, +1, 0.25f), JogResult::Done);
    EXPECT_EQ(runsOf(rig.edges(kX)), (std::vector<EdgeRun>{{true, 20}, {false, 100}}));
    EXPECT_EQ(s.position[kX], 100);
    // Real steps alone (as homing makes them) leave the direction known: none to take up.
    stepAxis(rig.machine, AxisId::Z, -1);
    rig.port.clear();
    ASSERT_EQ(jogAxis(rig.machine, AxisId::Z, -1, 0.01f), JogResult::Done);
    EXPECT_EQ(runsOf(rig.edges(kZ)), (std::vector<EdgeRun>{{false, -4}}));
}

}  // namespace
}  // namespace vorlath
