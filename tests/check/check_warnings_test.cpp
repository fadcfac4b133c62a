// The program check's warnings: one small program per code, with every warning it must
// give (and so none it must not), read the way this interpreter reads the lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "check/program_check.h"
#include "core/machine/machine_state.h"
#include "tests/support/sample_settings.h"

namespace vorlath {
namespace {

using test::sampleMachine;

using Expected = std::vector<std::pair<int32_t, std::string>>;

struct WarningCase {
    const char* name;
    std::vector<std::string> lines;
    Expected warnings;  // (line, code) in report order
    int32_t endLine;
};

std::ostream& operator<<(std::ostream& out, const WarningCase& c) { return out << c.name; }

ProgramCheckReport check(const std::vector<std::string>& lines) {
    ProgramCheck checker(sampleMachine());
    for (const std::string& line : lines) checker.addLine(line);
    return checker.finish();
}

Expected codesOf(const ProgramCheckReport& report) {
    Expected found;
    for (const CheckWarning& w : report.warnings) {
        found.emplace_back(w.line, std::string(warningInfo(w.code).code));
    }
    return found;
}

std::vector<WarningCase> warningCases() {
    return {
        {"CommentWords",
         {"G0 X1", "(REPLACE Z-5.000000 ;  )", "G0 Z4.0 ; Z now safe", "G1 X5 (G0 rapid)",
          "(M2 is no end here) (MSG lower case only)", "M2"},
         {{2, "comment-words"}, {3, "comment-words"}, {3, "not-a-number"}, {4, "comment-words"}},
         6},
        {"AnM2AfterASemicolonEndsTheRun", {"G0 X1 ; M2", "G0 X9"}, {{1, "comment-words"}}, 1},
        {"NotANumber",
         {"G0 Z#<pen_up>", "G0 X", "G1 Xleft+4", "G1 X-.5 Y+2 Z.5", "G1X5Y7", "M2"},
         {{1, "not-a-number"}, {2, "not-a-number"}, {3, "not-a-number"}},
         6},
        {"Arc",
         {"G2 X1 Y1 I1 J0", "G3 X0 Y0 R1", "G02 X1", "G03 X0", "M2"},
         {{1, "arc"}, {2, "arc"}, {3, "arc"}, {3, "g0-prefix"}, {4, "arc"}, {4, "g0-prefix"}},
         5},
        {"InchUnits", {"G20", "G21", "G0 X1", "M2"}, {{1, "inch-units"}, {2, "unknown-word"}}, 4},
        {"Relative", {"G91 G0 X1", "G90", "M2"}, {{1, "relative"}, {2, "unknown-word"}}, 3},
        {"Offset", {"G92 X0 Y0", "M2"}, {{1, "offset"}}, 2},
        {"Home", {"G28", "G30 Z", "M2"}, {{1, "home"}, {2, "not-a-number"}, {2, "home"}}, 3},
        {"CannedCycle",
         {"G73 X1 Y1 Z-1. R1 Q0.5", "G81 Z-2", "G89 Z-1", "G80", "M2"},
         {{1, "canned-cycle"}, {2, "canned-cycle"}, {3, "canned-cycle"}, {4, "unknown-word"}},
         5},
        {"G0Prefix",
         {"G00 X1", "G01 X2", "G04 P1", "G10 L2", "G17", "G4 P1", "G0 X0", "G1X1", "M2"},
         {{1, "g0-prefix"},
          {2, "g0-prefix"},
          {3, "g0-prefix"},
          {4, "g0-prefix"},
          {5, "g0-prefix"},
          {6, "unknown-word"}},
         9},
        {"EndCode",
         {"M30", "M02", "M0", "M1", "M00", "M01", "G0 X1M2", "M2"},
         {{1, "end-code"},
          {2, "end-code"},
          {3, "end-code"},
          {4, "end-code"},
          {5, "end-code"},
          {6, "end-code"},
          {7, "end-code"}},
         8},
        {"LowerCase",
         {"g0 x5 y5", "G1 X1 (zero)", "G1 X1.5e1", "n10 G1 X2", "M2"},
         {{1, "lower-case"}, {4, "lower-case"}},
         5},
        {"UnknownWordAndM20EndsTheRun",
         {"G54", "M8", "M20", "G0 X5"},
         {{1, "unknown-word"}, {2, "unknown-word"}, {3, "unknown-word"}},
         3},
        {"NoEnd", {"G0 X1", "", "G0 Y1"}, {{3, "no-end"}}, 3},
        {"NoEndOfAnEmptyProgram", {}, {{0, "no-end"}}, 0},
        {"FeedIgnored",
         {"G1 X1 F300", "F1000", "M2"},
         {{1, "feed-ignored"}, {2, "feed-ignored"}},
         3},
        {"ToolControl",
         {"S12000 M3", "M4", "M5", "M300 S30", "T1 M6", "M03", "M2"},
         {{1, "tool-control"},
          {2, "tool-control"},
          {3, "tool-control"},
          {4, "tool-control"},
          {5, "tool-control"},
          {6, "tool-control"}},
         7},
        {"OnePerCodeAndLine",
         {"G2 G3 G02 F1 F2 S1 T2", "M2"},
         {{1, "arc"}, {1, "g0-prefix"}, {1, "feed-ignored"}, {1, "tool-control"}},
         2},
        {"LinesAfterTheEndAreCountedNotChecked", {"M2", "G2 X1", "G20"}, {}, 1},
        {"ARefusedMoveEndsTheRun", {"G0 X1", "G0 X1e30", "G2 X1"}, {}, 2},
    };
}

class CheckWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(CheckWarnings, AreTheExpectedOnes) {
    const WarningCase& c = GetParam();
    const ProgramCheckReport report = check(c.lines);
    EXPECT_EQ(codesOf(report), c.warnings);
    EXPECT_EQ(report.endLine, c.endLine);
    EXPECT_EQ(report.lines, static_cast<int64_t>(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(Table, CheckWarnings, ::testing::ValuesIn(warningCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With an output pin M3, M4 and M5 switch it, and the check says so instead of "ignored";
// the other tool words stay ignored.
TEST(CheckWarnings, OnAMachineWithAnOutputPinM3ToM5SwitchIt) {
    MachineState machine = sampleMachine();
    machine.settings.io.outputPin = 9;
    ProgramCheck checker(machine);
    for (const char* line : {"S12000 M3", "M04", "M5", "T1 M6", "M2"}) checker.addLine(line);
    EXPECT_EQ(codesOf(checker.finish()), (Expected{{1, "tool-control"},
                                                   {1, "output-pin"},
                                                   {2, "output-pin"},
                                                   {3, "output-pin"},
                                                   {4, "tool-control"}}));
}

// With tool change on, each M6 the run stops for is an info row naming its tool (its own
// T word, or the last one before it) and the latest operator message at or before it; the
// T and M6 words are no longer "ignored". Without it, today's rows and no tool change.
TEST(CheckWarnings, OnAMachineWithToolChangeEachChangeIsAnInfoRow) {
    const std::vector<std::string> program = {"G0 X1",
                                              "(MSG, Change to the 1 mm end mill)",
                                              "T2 M6",
                                              "G1 Z-0.5",
                                              "T3",
                                              "G0 Z1",
                                              "M06",
                                              "M6 T04",
                                              "(MSG, Last bit)",
                                              "M6 S100",
                                              "M2"};
    MachineState machine = sampleMachine();
    machine.settings.toolChange.enabled = true;
    ProgramCheck checker(machine);
    for (const std::string& line : program) checker.addLine(line);
    const ProgramCheckReport report = checker.finish();
    EXPECT_EQ(codesOf(report), (Expected{{3, "tool-change"},
                                         {7, "tool-change"},
                                         {8, "tool-change"},
                                         {10, "tool-control"},
                                         {10, "tool-change"}}));
    ASSERT_EQ(report.toolChanges.size(), 4u);
    const std::pair<int32_t, const char*> expected[] = {{2, "Change to the 1 mm end mill"},
                                                        {3, "Change to the 1 mm end mill"},
                                                        {4, "Change to the 1 mm end mill"},
                                                        {4, "Last bit"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(report.toolChanges[i].line, report.warnings[i < 3 ? i : 4].line);
        EXPECT_EQ(report.toolChanges[i].tool, expected[i].first) << i;
        EXPECT_EQ(report.toolChanges[i].message, expected[i].second) << i;
    }
    EXPECT_EQ(report.endLine, 11);

    // A change on the last line of a program without M2: the rows stay in code order.
    ProgramCheck unended(machine);
    for (const char* line : {"G0 X1", "T2 M6"}) unended.addLine(line);
    EXPECT_EQ(codesOf(unended.finish()), (Expected{{2, "no-end"}, {2, "tool-change"}}));

    const ProgramCheckReport plain = check(program);
    EXPECT_TRUE(plain.toolChanges.empty());
    EXPECT_EQ(codesOf(plain), (Expected{{3, "tool-control"},
                                        {5, "tool-control"},
                                        {7, "tool-control"},
                                        {8, "tool-control"},
                                        {10, "tool-control"}}));
}

TEST(CheckWarningTable, SeveritiesFollowTheCodes) {
    const std::vector<std::string> info = {"unknown-word", "no-end",     "feed-ignored",
                                           "tool-control", "output-pin", "tool-change"};
    for (int code = 0; code < kWarningCodeCount; ++code) {
        const WarningInfo& w = warningInfo(static_cast<WarningCode>(code));
        const bool isInfo = std::find(info.begin(), info.end(), w.code) != info.end();
        EXPECT_EQ(w.severity, isInfo ? Severity::Info : Severity::Danger) << w.code;
        EXPECT_FALSE(w.text.empty()) << w.code;
    }
}

}  // namespace
}  // namespace vorlath
