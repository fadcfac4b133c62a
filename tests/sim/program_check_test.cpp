// The program check against the stepping dry run, field by field, over the golden programs
// and generated ones with settings from the sample machine to the absurd; extents and
// machining time against hand derivations; progress and cancel.
#include "check/program_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "sim/dry_run.h"
#include "tests/support/settings_keys_gbk.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

namespace fs = std::filesystem;

// clang-format off
// Port; X step, dir, invert, pulses; Y ...; Z ...; feed; milling.
const test::SettingsTexts kSample =
    {"888", "2", "3", "0", "400", "4", "5", "0", "400", "6", "7", "0", "400", "600", "300"};
const std::vector<std::pair<const char*, test::SettingsTexts>> kMachines = {
    {"sample", kSample},
    {"odd pulses, inverted",
     {"888", "9", "8", "1", "333", "7", "6", "1", "127", "5", "4", "1", "1000", "1234", "77"}},
    {"zero and negative pulses, zero speeds",
     {"888", "2", "3", "0", "0", "4", "5", "0", "-400", "6", "7", "0", "400", "0", "-5"}},
    {"fine steps, fast",
     {"888", "2", "3", "0", "1000", "4", "5", "0", "1200", "6", "7", "0", "5000", "60000", "30000"}},
    {"step pins on direction and step bits of others",
     {"888", "2", "4", "0", "400", "4", "2", "1", "400", "6", "6", "0", "400", "600", "300"}},
    {"X and Y step on one bit",
     {"888", "3", "2", "0", "400", "3", "5", "0", "400", "7", "6", "0", "400", "600", "300"}},
    {"X and Y direction and Z step on one bit",
     {"888", "2", "3", "0", "400", "4", "3", "0", "400", "3", "7", "0", "400", "600", "300"}},
    {"X and Y direction and Z step on one bit, Y inverted",
     {"888", "2", "3", "0", "400", "4", "3", "1", "300", "3", "3", "1", "400", "600", "300"}},
    {"pins off the data lines", {"888", "12", "1", "2", "400", "-1", "5", "0", "400", "6", "0",
                                 "0", "400", "600", "300"}},
    {"port address 0", {"0", "2", "3", "0", "400", "4", "5", "0", "400", "6", "7", "0", "400",
                        "600", "300"}},
};
// clang-format on

// Programs that reach the corners: quadrants, tiny Z moves around the direction tolerance,
// refused coordinates, M2 in the middle, glued and empty lines.
const std::vector<std::pair<const char*, std::string>> kPrograms = {
    {"quadrants", "G1 X-5 Y3\r\nG1 X2 Y-7\r\nG1 X2 Y4\r\nG0 X-3 Y4\r\nG0 X-3 Y-4\r\n"},
    {"tiny Z", "G0 Z0.0000001\r\nG0 Z0.00125\r\nG1 Z-0.00125\r\nG1 Z0.0013\r\nG0 Z-0.0012\r\n"},
    {"refused X", "G0 X1 Y1 Z1\r\nG0 X1e30\r\nG0 Y2\r\n"},
    {"refused Z", "G1 Z-2\r\nG0 Z1e39\r\n"},
    {"beyond 32-bit steps", "G0 X1e8\r\nG0 Y1\r\n"},
    {"M2 in the middle", "G0 X1\r\n\r\nG1X2Y2 M2\r\nG0 X9\r\n"},
    {"two lines glued", "G1 X1 G0 X2 Y1 Z-1\nG0 Y2 ; Z\nM20\n"},
};

// A random walk of G0/G1 lines with comments, blank lines and Z hops; fixed seed.
std::string randomProgram(unsigned seed, int lines) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const unsigned kind = random() % 10;
        char line[96];
        if (kind == 0) {
            std::snprintf(line, sizeof line, "G0 Z%.3f\r\n", coordinate(random) / 5);
        } else if (kind == 1) {
            std::snprintf(line, sizeof line, "(move %d)\r\n", i);
        } else if (kind == 2) {
            std::snprintf(line, sizeof line, "\r\n");
        } else {
            std::snprintf(line, sizeof line, "G%u X%.4f Y%.3f%s\r\n", kind % 2, coordinate(random),
                          coordinate(random), kind == 3 ? " Z-0.2" : "");
        }
        text += line;
    }
    return text;
}

class CheckAgainstDryRun : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = scratch.file(name);
        test::writeBytes(path, bytes);
        return path;
    }

    // The dry run's report and the check's, for one program, settings and scale text.
    void expectSame(const std::string& programPath, const test::SettingsTexts& settings,
                    const std::string& scale, const std::string& what,
                    const std::string& extraKeys = "") {
        SimOptions options;
        options.settingsPath = write("CNC.ini", test::cncIni(settings) + extraKeys);
        options.scaleText = scale;
        options.programPath = programPath;
        const auto dry = runDry(options, scratch.path());
        ASSERT_TRUE(std::holds_alternative<DryRunReport>(dry)) << what;

        MachineState startUp;
        ASSERT_EQ(initialiseMachineState(startUp, options, scratch.path()), "") << what;
        const auto checked = checkProgramFile(programPath, startUp);
        ASSERT_TRUE(std::holds_alternative<ProgramCheckReport>(checked)) << what;
        const ProgramCheckReport& report = std::get<ProgramCheckReport>(checked);
        EXPECT_EQ(toJson(report.run), toJson(std::get<DryRunReport>(dry))) << what;
        EXPECT_EQ(report.run.linesRun, report.endLine) << what;
        ++compared;
    }

    test::TempFolder scratch{"vorlath-check-"};
    int compared = 0;
};

TEST_F(CheckAgainstDryRun, GoldenProgramsOnEveryMachine) {
    std::vector<std::string> programs;
    for (const auto& entry : fs::directory_iterator(VORLATH_GOLDEN_DIR)) {
        const fs::path program = entry.path() / "program.GC";
        if (fs::exists(program)) programs.push_back(program.string());
    }
    ASSERT_GE(programs.size(), 6u);
    for (const auto& [machine, settings] : kMachines) {
        for (const std::string& program : programs) {
            expectSame(program, settings, "1", std::string(machine) + ": " + program);
        }
    }
}

TEST_F(CheckAgainstDryRun, CornerAndRandomProgramsOnEveryMachineAndScale) {
    std::vector<std::pair<std::string, std::string>> programs(kPrograms.begin(), kPrograms.end());
    programs.emplace_back("random 1", randomProgram(1, 200));
    programs.emplace_back("random 2", randomProgram(2, 200));
    for (const auto& [name, text] : programs) {
        const std::string path = write("program.GC", text);
        for (const auto& [machine, settings] : kMachines) {
            expectSame(path, settings, "1", name + " on " + machine);
        }
        for (const char* scale : {"2", "-0.5", "0", "1e30", "0.1234567"}) {
            expectSame(path, kSample, scale, name + " at scale " + scale);
        }
    }
    EXPECT_EQ(compared, static_cast<int>(programs.size() * (kMachines.size() + 5)));
}

// The ramp keys after the fifteen: acceleration (mm/s^2) and start speed (mm/min) of X, Y, Z.
std::string rampKeys(std::array<int, 6> values) {
    const char* names[] = {"X\xBC\xD3\xCB\xD9\xB6\xC8", "X\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8",
                           "Y\xBC\xD3\xCB\xD9\xB6\xC8", "Y\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8",
                           "Z\xBC\xD3\xCB\xD9\xB6\xC8", "Z\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8"};
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += std::string(names[i]) + "=" + std::to_string(values[i]) + "\r\n";
    }
    return text;
}

// With ramps the check times every move from the run's look-ahead in closed form: equal to
// stepping it, over random programs, short chords, and machines whose axes ramp differently
// (one axis without a ramp, no start speed, fast fine steps).
TEST_F(CheckAgainstDryRun, RampedTimeEqualsSteppingOnSeveralMachines) {
    std::string chords = "G1\r\n";
    for (int i = 0; i <= 300; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "X%.4f Y%.4f\r\n", 2 * std::cos(i * 0.021),
                      2 * std::sin(i * 0.021));
        chords += line;
    }
    std::vector<std::pair<std::string, std::string>> programs = {
        {"random 1", randomProgram(1, 200)},       {"random 3", randomProgram(3, 200)},
        {"chords", chords + "G0 Z1\r\nM2\r\n"},    {"quadrants", kPrograms[0].second},
        {"M2 in the middle", kPrograms[5].second}, {"refused X", kPrograms[2].second}};
    const test::SettingsTexts fine = kMachines[3].second;
    const test::SettingsTexts odd = kMachines[1].second;
    const std::vector<std::tuple<const char*, test::SettingsTexts, std::array<int, 6>>> machines = {
        {"sample, all ramped", kSample, {50, 60, 50, 60, 30, 30}},
        {"sample, no start speed", kSample, {20, 0, 80, 0, 10, 0}},
        {"sample, Y only", kSample, {0, 0, 40, 120, 0, 0}},
        {"fine steps, fast", fine, {400, 300, 400, 300, 200, 100}},
        {"odd pulses, inverted", odd, {100, 30, 25, 10, 60, 6}},
    };
    for (const auto& [name, text] : programs) {
        const std::string path = write("program.GC", text);
        for (const auto& [machine, settings, ramps] : machines) {
            expectSame(path, settings, "1", name + " on " + machine, rampKeys(ramps));
        }
        expectSame(path, kSample, "0.37", name + " at scale 0.37",
                   rampKeys({50, 60, 50, 60, 30, 30}));
    }
    // The time table the remaining-time estimate reads gets every move, in order, with its
    // ramped time; the last is the run's.
    MachineState startUp;
    SimOptions options;
    options.settingsPath =
        write("CNC.ini", test::cncIni(kSample) + rampKeys({50, 60, 50, 60, 30, 30}));
    ASSERT_EQ(initialiseMachineState(startUp, options, scratch.path()), "");
    std::vector<CheckedMove> moves;
    CheckProgress progress;
    progress.onMove = [&](const CheckedMove& move) { moves.push_back(move); };
    const auto report =
        std::get<ProgramCheckReport>(checkProgramFile(write("c.GC", chords), startUp, progress));
    ASSERT_EQ(moves.size(), 301u);
    for (std::size_t i = 1; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].line, moves[i - 1].line + 1);
        EXPECT_GT(moves[i].elapsedUs, moves[i - 1].elapsedUs);
    }
    EXPECT_EQ(moves.back().elapsedUs, report.run.elapsedUs);
}

// The backlash keys after the fifteen: the play of X, Y and Z in mm.
std::string backlashKeys(const char* x, const char* y, const char* z) {
    const std::string play = "\xB7\xB4\xCF\xF2\xBC\xE4\xCF\xB6=";  // 反向间隙
    return "X" + play + x + "\r\n" + "Y" + play + y + "\r\n" + "Z" + play + z + "\r\n";
}

// With backlash the check counts each axis's take-up pulses (in the edges, the time and
// backlashSteps) as stepping makes them, with and without ramps, over random programs,
// chords that reverse an axis at every half turn, and machines with odd wiring.
TEST_F(CheckAgainstDryRun, BacklashTakeUpEqualsSteppingWithAndWithoutRamps) {
    std::string chords = "G1\r\n";
    for (int i = 0; i <= 400; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "X%.4f Y%.4f\r\n", 1.5 * std::cos(i * 0.031),
                      1.5 * std::sin(i * 0.031));
        chords += line;
    }
    const std::vector<std::pair<std::string, std::string>> programs = {
        {"random 1", randomProgram(1, 200)},
        {"random 4", randomProgram(4, 200)},
        {"chords", chords + "G0 Z1\r\nG0 Z-1\r\nM2\r\n"},
        {"quadrants", kPrograms[0].second},
        {"refused Z", kPrograms[3].second}};
    const std::vector<std::tuple<const char*, test::SettingsTexts, std::string>> machines = {
        {"sample", kSample, backlashKeys("0.05", "0.1", "0.02")},
        {"sample, Y only", kSample, backlashKeys("0", "0.0613", "")},
        {"odd pulses, inverted", kMachines[1].second, backlashKeys("0.2", "0.01", "0.3")},
        {"X and Y step on one bit", kMachines[5].second, backlashKeys("0.05", "0.05", "0.05")},
        {"X and Y direction and Z step on one bit", kMachines[6].second,
         backlashKeys("0.1", "0.07", "0.04")},
    };
    for (const auto& [name, text] : programs) {
        const std::string path = write("program.GC", text);
        for (const auto& [machine, settings, keys] : machines) {
            expectSame(path, settings, "1", name + " on " + machine, keys);
            expectSame(path, settings, "1", name + " on " + machine + ", ramped",
                       keys + rampKeys({50, 60, 80, 30, 30, 30}));
        }
        expectSame(path, kSample, "-0.37", name + " at scale -0.37",
                   backlashKeys("0.05", "0.1", "0.02") + rampKeys({50, 60, 0, 0, 30, 30}));
    }
    // The take-up is really there: the chords reverse X and Y, and the check says so.
    SimOptions options;
    options.settingsPath =
        write("CNC.ini", test::cncIni(kSample) + backlashKeys("0.05", "0.1", "0"));
    options.programPath = write("c.GC", chords);
    const DryRunReport dry = std::get<DryRunReport>(runDry(options, scratch.path()));
    EXPECT_TRUE(dry.backlash);
    EXPECT_GT(dry.backlashSteps[0], 2 * 20);
    EXPECT_GT(dry.backlashSteps[1], 2 * 40);
    EXPECT_EQ(dry.backlashSteps[2], 0);
    EXPECT_NE(toJson(dry).find("\"backlashSteps\": ["), std::string::npos);
    // Play 0 on every axis is no play at all: the report of a file without the keys.
    for (const bool ramped : {false, true}) {
        const std::string ramps = ramped ? rampKeys({50, 60, 80, 30, 30, 30}) : "";
        options.programPath = write("r.GC", randomProgram(5, 200));
        options.settingsPath = write("CNC.ini", test::cncIni(kSample) + ramps);
        const std::string without = toJson(std::get<DryRunReport>(runDry(options, scratch.path())));
        options.settingsPath =
            write("CNC.ini", test::cncIni(kSample) + ramps + backlashKeys("0", "0.0", ""));
        EXPECT_EQ(toJson(std::get<DryRunReport>(runDry(options, scratch.path()))), without);
    }
}

// With program pauses on, the dry run answers each M0 (and M1 with the optional stop) at
// once and goes on, as the check assumes; both count the pauses, and the check warns about
// an M0/M1 only where it does not pause.
TEST_F(CheckAgainstDryRun, ProgramPausesAreAnsweredAndCountedAsTheCheckAssumes) {
    const std::string pauseOn = "\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3=1\r\n";  // 程序暂停
    const std::string optional = "\xD1\xA1\xD4\xF1\xCD\xA3=1\r\n";         // 选择停
    const std::string program = "G0 X1\r\nM0\r\nG1 X2\r\nM1\r\nG1 Y2\r\nM00\r\nG0 X0 Y0\r\nM2\r\n";
    const struct {
        const char* what;
        std::string keys;
        int64_t pauses;
        std::vector<int32_t> endCodeLines;  // lines warned as M0/M1 that do not pause
    } cases[] = {
        {"pauses off", "", 0, {2, 4, 6}},
        {"pauses on", pauseOn, 2, {4}},
        {"pauses and the optional stop on", pauseOn + optional, 3, {}},
    };
    const std::string path = write("program.GC", program);
    for (const auto& c : cases) {
        expectSame(path, kSample, "1", c.what, c.keys);
        SimOptions options;
        options.settingsPath = write("CNC.ini", test::cncIni(kSample) + c.keys);
        options.programPath = path;
        const DryRunReport dry = std::get<DryRunReport>(runDry(options, scratch.path()));
        EXPECT_EQ(dry.linesRun, 8) << c.what;
        EXPECT_EQ(dry.pauses, c.pauses) << c.what;
        const std::string counted = "\"pauses\": " + std::to_string(c.pauses) + "\n";
        EXPECT_EQ(toJson(dry).find(counted) != std::string::npos, !c.keys.empty())
            << c.what << toJson(dry);
        MachineState startUp;
        ASSERT_EQ(initialiseMachineState(startUp, options, scratch.path()), "");
        const auto report = std::get<ProgramCheckReport>(checkProgramFile(path, startUp));
        std::vector<int32_t> endCodeLines;
        for (const CheckWarning& w : report.warnings) {
            if (w.code == WarningCode::EndCode) endCodeLines.push_back(w.line);
        }
        EXPECT_EQ(endCodeLines, c.endCodeLines) << c.what;
    }
}

// Sample machine: 400 pulses per mm (0.0025 mm a step); G0 at 600 mm/min is a half-period
// of truncate(1e5 / (10 * 400)) = 25 us, G1 at 300 mm/min 50 us; a step is two of them.
TEST_F(CheckAgainstDryRun, ExtentsAndTimeOfTheSampleMachineByHand) {
    const std::string path =
        write("a.GC", "G0 X10 Y5\r\nG1 Z-1\r\nG1 X-2.5\r\nG0 Z3\r\nM2\r\nG0 X99\r\n");
    MachineState startUp;
    SimOptions options;
    options.settingsPath = write("CNC.ini", test::cncIni(kSample));
    ASSERT_EQ(initialiseMachineState(startUp, options, scratch.path()), "");
    std::vector<CheckedMove> moves;
    CheckProgress progress;
    progress.onMove = [&](const CheckedMove& move) { moves.push_back(move); };
    const auto report = std::get<ProgramCheckReport>(checkProgramFile(path, startUp, progress));
    // G0 X10 Y5: 4000 + 2000 steps at 25 us  = 300,000 us
    // G1 Z-1:    400 steps at 50 us           =  40,000 us
    // G1:  12.5 mm, 5000 steps at 50 us = 500,000 us
    // G0 Z3:     4 mm, 1600 steps at 25 us    =  80,000 us
    EXPECT_EQ(report.run.elapsedUs, 920000);
    EXPECT_EQ(report.run.steps, (std::array<int64_t, 3>{9000, 2000, 2000}));
    using Extents = std::array<std::array<double, 2>, 3>;
    EXPECT_EQ(report.extentsMm, (Extents{{{-2.5, 10}, {0, 5}, {-1, 3}}}));
    EXPECT_EQ(report.endLine, 5);
    EXPECT_EQ(report.end, CheckEnd::EndWord);
    EXPECT_EQ(report.lines, 6);
    EXPECT_TRUE(report.warnings.empty());
    // Every move that steps, with its end in steps and the time so far; M2 moves nothing.
    using Pos = std::array<int64_t, 3>;
    ASSERT_EQ(moves.size(), 4u);
    const std::vector<std::tuple<int32_t, Pos, int64_t>> expected = {
        {1, {4000, 2000, 0}, 300000},
        {2, {4000, 2000, -400}, 340000},
        {3, {-1000, 2000, -400}, 840000},
        {4, {-1000, 2000, 1200}, 920000}};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(std::make_tuple(moves[i].line, moves[i].to, moves[i].elapsedUs), expected[i]);
    }
    expectSame(path, kSample, "1", "by hand, sample");
}

// X 250 pulses per mm (0.004 mm), Y 400 (0.0025 mm), Z 800 (0.00125 mm); G0 at 300 mm/min is
// truncate(1e5 / (5 * 250)) = 80 us, G1 at 150 mm/min 160 us; scale 2 on X and Y only.
TEST_F(CheckAgainstDryRun, ExtentsAndTimeWithScaleAndUnequalAxesByHand) {
    test::SettingsTexts settings = kSample;
    settings[4] = "250";
    settings[12] = "800";
    settings[13] = "300";
    settings[14] = "150";
    const std::string path = write("b.GC", "G1 X1.5 Y-1\r\nG0 Z0.5\r\nG1 X0 Y0 Z0\r\n");
    MachineState startUp;
    SimOptions options;
    options.settingsPath = write("CNC.ini", test::cncIni(settings));
    options.scaleText = "2";
    ASSERT_EQ(initialiseMachineState(startUp, options, scratch.path()), "");
    const auto report = std::get<ProgramCheckReport>(checkProgramFile(path, startUp));
    // G1 X1.5 Y-1: X 3 mm = 750 steps, Y -2 mm = 800 steps; 1550 at 160 us = 496,000 us
    // G0 Z0.5:     Z 400 steps at 80 us                                      =  64,000 us
    // G1 X0 Y0 Z0: 750 + 800 + 400 = 1950 steps at 160 us                   = 624,000 us
    EXPECT_EQ(report.run.elapsedUs, 1184000);
    EXPECT_EQ(report.run.stepDelayUs, 160);
    using Extents = std::array<std::array<double, 2>, 3>;
    EXPECT_EQ(report.extentsMm, (Extents{{{0, 3}, {-2, 0}, {0, 0.5}}}));
    EXPECT_EQ(report.end, CheckEnd::EndOfProgram);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0].line, 3);
    EXPECT_EQ(report.warnings[0].code, WarningCode::NoEnd);
    expectSame(path, settings, "2", "by hand, scale 2");
}

TEST_F(CheckAgainstDryRun, ProgressIsReportedAndCancelStopsTheCheck) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "G1 X" + std::to_string(i % 7) + "\r\n";
    const std::string path = write("long.GC", text);
    MachineState startUp;
    SimOptions options;
    options.settingsPath = write("CNC.ini", test::cncIni(kSample));
    ASSERT_EQ(initialiseMachineState(startUp, options, scratch.path()), "");

    std::vector<int64_t> seen;
    std::atomic<bool> cancel{false};
    CheckProgress progress;
    progress.cancel = &cancel;
    progress.everyLines = 100;
    progress.onProgress = [&](int64_t lines, int64_t bytes) {
        seen.push_back(lines);
        EXPECT_GT(bytes, lines * 5);
        if (lines == 300) cancel = true;
    };
    const auto cancelled = std::get<ProgramCheckReport>(checkProgramFile(path, startUp, progress));
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.lines, 300);
    EXPECT_EQ(seen, (std::vector<int64_t>{100, 200, 300}));

    cancel = false;
    seen.clear();
    progress.onProgress = [&](int64_t lines, int64_t) { seen.push_back(lines); };
    const auto whole = std::get<ProgramCheckReport>(checkProgramFile(path, startUp, progress));
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.lines, 1000);
    EXPECT_EQ(seen.size(), 11u);  // every 100 lines, and once at the end
}

TEST_F(CheckAgainstDryRun, AnUnreadableProgramGivesAMessage) {
    MachineState startUp;
    const auto result = checkProgramFile(scratch.file("none.GC"), startUp);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find("none.GC"), std::string::npos);
}

}  // namespace
}  // namespace vorlath
