// What the import makes of each construct: a few source lines and the converted lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/importer/import_test_support.h"

namespace vorlath {
namespace {

using test::converted;

// One parameterised conversion case: the source text, the converted lines it must give, and the
// options to convert it with.
struct Case {
    const char* name;
    const char* source;
    std::vector<std::string> expected;  // without the final M2
    // Defaulted, so most entries in kCases give three fields; the cases that need other behaviour
    // add a fourth from the helpers below.
    ImportOptions options = {};
};

// The units apply only when the source has no G20 or G21 of its own: "G0 X1" becomes X25.4 with
// this option, but "G21\nG0 X1" stays at X1.
ImportOptions inchesByDefault() {
    ImportOptions options;
    options.unitsWithoutStatement = SourceUnits::Inches;
    return options;
}

// The chord tolerance also caps each Z step on a ramp: with 0.2501 the expected lines move Z by
// 0.25 at a time, so the ramp from Z0 to -0.5 over X10 comes out as two lines, at X5 and X10.
ImportOptions chord(double mm) {
    ImportOptions options;
    options.chordMm = mm;
    return options;
}

// For a machine whose output pin switches the spindle or laser.
ImportOptions keptToolCodes() {
    ImportOptions options;
    // With this set, the expected output carries M3 and M5 lines where the source switches, and
    // keeps the source's Z instead of tool heights.
    options.keepToolSwitches = true;
    return options;
}

ImportOptions penHeights() {
    ImportOptions options;
    // Up height first, then down height: pen-up M300 S50 and a laser at S0 give Z2, while pen-down
    // M300 S30 and a laser at S800 give Z-0.1.
    options.toolHeights = ToolHeights{2.0, -0.1};
    return options;
}

// Names the case in test listings (instead of its bytes).
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Has no members; each kCases entry becomes one instance, named by the lambda on the
// INSTANTIATE_TEST_SUITE_P line.
class ConvertsConstruct : public ::testing::TestWithParam<Case> {};

TEST_P(ConvertsConstruct, IntoPlainMoves) {
    const Case& c = GetParam();
    std::vector<std::string> expected = c.expected;
    // Every converted program ends in one M2, so it is appended here rather than written into each
    // case.
    expected.push_back("M2");
    // Compares the whole output line by line; on failure the source is printed so the case can be
    // read at once.
    EXPECT_EQ(converted(c.source, c.options), expected) << c.source;
}

const Case kCases[] = {
    {"syntax",
     "%\n(a comment) ; another\nn10 g00 z-0.5 (plunge)\nG01X10.Y-2.5\ng1 x 1 0 y 0 ; "
     "blanks\n$H\n?\n",
     {"G0 X0 Y0 Z-0.5", "G1 X10 Y-2.5 Z-0.5", "G1 X10 Y0 Z-0.5"}},
    {"inches", "G20\nG0 X1 Y0.5\nG1 Z-0.01\n", {"G0 X25.4 Y12.7 Z0", "G1 X25.4 Y12.7 Z-0.254"}},
    {"units_option_without_statement", "G0 X1\n", {"G0 X25.4 Y0 Z0"}, inchesByDefault()},
    {"statement_beats_units_option", "G21\nG0 X1\n", {"G0 X1 Y0 Z0"}, inchesByDefault()},
    {"relative",
     "G91\nG0 Z2\nG0 X5 Y5\nG1 X-1 Y0\nG90 G0 X0 Y0\n",
     {"G0 X0 Y0 Z2", "G0 X5 Y5 Z2", "G1 X4 Y5 Z2", "G0 X0 Y0 Z2"}},
    {"g92_offsets",
     "G0 X10 Y10\nG92 X0 Y0\nG0 X5 Y5\nG92.1\nG0 X5 Y5\n",
     {"G0 X10 Y10 Z0", "G0 X15 Y15 Z0", "G0 X5 Y5 Z0"}},
    {"g28_through_intermediate_point",
     "G0 Z3\nG0 X10 Y10\nG28 X5 Y5\nG28\n",
     {"G0 X0 Y0 Z3", "G0 X10 Y10 Z3", "G0 X5 Y5 Z3", "G0 X0 Y0 Z3", "G0 X0 Y0 Z0"}},
    {"g28_never_lowers_on_the_way",
     "G0 Z5\nG0 X10 Y10\nG28 Z-1\nG1 Z-2\nG30 X0 Y0\n",
     {"G0 X0 Y0 Z5", "G0 X10 Y10 Z5", "G0 X10 Y10 Z0", "G1 X10 Y10 Z-2", "G0 X10 Y10 Z0",
      "G0 X0 Y0 Z0", "G0 X0 Y0 Z-2"}},
    {"travel_lifts_before_xy",
     "G0 X10 Y0 Z-1\nG0 X20 Y5 Z5\n",
     {"G0 X10 Y0 Z-1", "G0 X10 Y0 Z5", "G0 X20 Y5 Z5"}},
    {"travel_lowers_after_xy", "G0 Z5\nG0 X10 Y10 Z1\n", {"G0 X0 Y0 Z5", "G0 X10 Y10 Z1"}},
    {"ramps_in_z_steps",
     "G1 X10 Z-0.5\nG1 X0 Z0\n",
     {"G1 X5 Y0 Z-0.25", "G1 X10 Y0 Z-0.5", "G1 X10 Y0 Z-0.25", "G1 X5 Y0 Z-0.25", "G1 X5 Y0 Z0",
      "G1 X0 Y0 Z0"},
     chord(0.2501)},
    {"g81_g98_back_to_old_z",
     "G0 Z5\nG98 G81 X10 Y10 Z-2 R1\nX20\nG80\n",
     {"G0 X0 Y0 Z5", "G0 X10 Y10 Z5", "G0 X10 Y10 Z1", "G1 X10 Y10 Z-2", "G0 X10 Y10 Z5",
      "G0 X20 Y10 Z5", "G0 X20 Y10 Z1", "G1 X20 Y10 Z-2", "G0 X20 Y10 Z5"}},
    {"g81_g99_back_to_r",
     "G0 Z5\nG99 G81 X10 Y10 Z-2 R1\nX20\n",
     {"G0 X0 Y0 Z5", "G0 X10 Y10 Z5", "G0 X10 Y10 Z1", "G1 X10 Y10 Z-2", "G0 X10 Y10 Z1",
      "G0 X20 Y10 Z1", "G1 X20 Y10 Z-2", "G0 X20 Y10 Z1"}},
    {"g82_dwell_dropped",
     "G0 Z5\nG98 G82 X1 Y1 Z-1 R1 P0.5\n",
     {"G0 X0 Y0 Z5", "G0 X1 Y1 Z5", "G0 X1 Y1 Z1", "G1 X1 Y1 Z-1", "G0 X1 Y1 Z5"}},
    {"g83_pecks_back_to_r",
     "G0 Z5\nG98 G83 X0 Y0 Z-2.5 R1 Q1.5\n",
     {"G0 X0 Y0 Z5", "G0 X0 Y0 Z1", "G1 X0 Y0 Z-0.5", "G0 X0 Y0 Z1", "G0 X0 Y0 Z-0.246",
      "G1 X0 Y0 Z-2", "G0 X0 Y0 Z1", "G0 X0 Y0 Z-1.746", "G1 X0 Y0 Z-2.5", "G0 X0 Y0 Z5"}},
    {"g73_breaks_chips",
     "G0 Z5\nG98 G73 X0 Y0 Z-2.5 R1 Q1.5\n",
     {"G0 X0 Y0 Z5", "G0 X0 Y0 Z1", "G1 X0 Y0 Z-0.5", "G0 X0 Y0 Z-0.246", "G1 X0 Y0 Z-2",
      "G0 X0 Y0 Z-1.746", "G1 X0 Y0 Z-2.5", "G0 X0 Y0 Z5"}},
    {"relative_cycle_with_repeats",
     "G0 Z5\nG91 G99 G81 X10 Y0 Z-3 R-4 L2\n",
     {"G0 X0 Y0 Z5", "G0 X10 Y0 Z5", "G0 X10 Y0 Z1", "G1 X10 Y0 Z-2", "G0 X10 Y0 Z1",
      "G0 X20 Y0 Z1", "G1 X20 Y0 Z-2", "G0 X20 Y0 Z1"}},
    {"nothing_after_m30", "G0 X1\nM30\nG0 X2\n", {"G0 X1 Y0 Z0"}},
    {"nothing_after_m02", "G0 X1\nM02\nG0 X2\n", {"G0 X1 Y0 Z0"}},
    {"named_parameters",
     "#<depth> = -1.5\nG0 Z5\nG1 Z#<depth>\n",
     {"G0 X0 Y0 Z5", "G1 X0 Y0 Z-1.5"}},
    {"tool_change_at_top_pause_at_end",
     "T1 M6\nM3 S1000\nG0 Z2\nG1 Z-1\nG0 Z2\nM5\nM0\nM30\n",
     {"G0 X0 Y0 Z2", "G1 X0 Y0 Z-1", "G0 X0 Y0 Z2"}},
    {"pen_heights",
     "M300 S50\nG0 X5 Y5\nM300 S30\nG1 X10\nM300 S50\nG0 X0 Y0\n",
     {"G0 X0 Y0 Z2", "G0 X5 Y5 Z2", "G1 X5 Y5 Z-0.1", "G1 X10 Y5 Z-0.1", "G0 X10 Y5 Z2",
      "G0 X0 Y0 Z2"},
     penHeights()},
    {"laser_heights_rapids_stay_up",
     "M3 S0\nG0 X5\nG1 X10 S800\nG0 X20\nG1 X30\nS0\nG1 X40\n",
     {"G0 X0 Y0 Z2", "G0 X5 Y0 Z2", "G1 X5 Y0 Z-0.1", "G1 X10 Y0 Z-0.1", "G0 X10 Y0 Z2",
      "G0 X20 Y0 Z2", "G1 X20 Y0 Z-0.1", "G1 X30 Y0 Z-0.1", "G0 X30 Y0 Z2", "G1 X40 Y0 Z2"},
     penHeights()},
    {"spindle_program_that_starts_at_its_depth",
     "M3 S1000\nG1 Z-1\nG1 X10\nM5\nM2\n",
     {"G1 X0 Y0 Z-1", "G1 X10 Y0 Z-1"}},
    {"spindle_off_between_operations_with_z_lifted",
     "M3 S1000\nG0 Z5\nG1 Z-1\nG1 X10\nM5\nG0 Z5\nG0 X20\nM3\nG1 Z-1\nG1 X30\nG0 Z5\nM5\n",
     {"G0 X0 Y0 Z5", "G1 X0 Y0 Z-1", "G1 X10 Y0 Z-1", "G0 X10 Y0 Z5", "G0 X20 Y0 Z5",
      "G1 X20 Y0 Z-1", "G1 X30 Y0 Z-1", "G0 X30 Y0 Z5"}},
    // Every switch where the source makes it, also a laser's S0/S800 and before the first
    // cut, and the tool stays on through travel as the source has it; a program that never
    // moves Z is no refusal then.
    {"tool_codes_kept_for_an_output_pin",
     "M3 S0\nG0 X5\nG1 X10 S800\nG0 X20\nM5\nM3 S1000\nG1 X30\nM5\n",
     {"G0 X5 Y0 Z0", "M3", "G1 X10 Y0 Z0", "G0 X20 Y0 Z0", "M5", "M3", "G1 X30 Y0 Z0", "M5"},
     keptToolCodes()},
    {"zero_length_moves_write_nothing", "G0 X0 Y0 Z0\nG1 X0.00001\n", {}},
    {"rounds_to_four_decimals", "G0 X1.23456 Y-0.00004\n", {"G0 X1.2346 Y0 Z0"}},
};

// gtest requires each generated name to be unique and made only of letters, digits and
// underscores, so every Case name must follow that.
INSTANTIATE_TEST_SUITE_P(Import, ConvertsConstruct, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The report: one note per source line with what was done, the counts, the extents.
TEST(ImportReport, SaysWhatBecameOfEveryLine) {
    // Six source lines; M30 ends the program, so the G0 X99 after it is only noted, not converted.
    const ImportResult result =
        convertProgram("G21 F300\nG0 X10 Y5\n(only a comment)\nG2 X20 Y5 I5 J0\nM30\nG0 X99\n", {});
    // Stops here on a refusal so that the report checks below never read a report from a failed
    // conversion.
    ASSERT_FALSE(result.refusal);
    const ImportReport& report = result.report;
    EXPECT_EQ(report.linesIn, 6);
    // The output count includes the final M2, since programLines returns it as a line.
    EXPECT_EQ(report.linesOut, static_cast<int64_t>(test::programLines(result.program).size()));
    ASSERT_GE(report.notes.size(), 6u);
    // G21 F300 is dropped, the G0 is kept, the comment is dropped, the G2 is converted into
    // chords, and M30 and the line after it are dropped.
    const LineAction expected[] = {LineAction::Dropped,   LineAction::Kept,    LineAction::Dropped,
                                   LineAction::Converted, LineAction::Dropped, LineAction::Dropped};
    for (int i = 0; i < 6; ++i) {
        // Notes number source lines from 1.
        EXPECT_EQ(report.notes[i].line, i + 1);
        EXPECT_EQ(report.notes[i].action, expected[i]) << report.notes[i].text;
    }
    EXPECT_NE(report.notes[0].text.find("F300"), std::string::npos);
    EXPECT_NE(report.notes[5].text.find("after the program end"), std::string::npos);
    // The three counts add up to the six source lines: 1 + 1 + 4.
    EXPECT_EQ(report.kept, 1);
    EXPECT_EQ(report.converted, 1);
    EXPECT_EQ(report.dropped, 4);
    ASSERT_TRUE(report.hasExtents);
    // The arc runs clockwise around (15,5) with radius 5 from X10 to X20, passing over the top at
    // Y10.
    EXPECT_DOUBLE_EQ(report.minMm[0], 10.0);
    EXPECT_DOUBLE_EQ(report.maxMm[0], 20.0);
    EXPECT_NEAR(report.maxMm[1], 10.0, 0.01);  // the chords near the top of the arc
    // No options were given, so the report shows the default chord tolerance.
    EXPECT_DOUBLE_EQ(report.chordMm, 0.01);
}

TEST(ImportReport, EmptySourceGivesJustM2) {
    // With no lines there is nothing to move, so the program is the M2 with its CR LF and no
    // extents are set.
    const ImportResult result = convertProgram("", {});
    ASSERT_FALSE(result.refusal);
    EXPECT_EQ(result.program, "M2\r\n");
    EXPECT_EQ(result.report.linesIn, 0);
    EXPECT_FALSE(result.report.hasExtents);
}

TEST(ImportSourceLines, CrLfLfAndLoneCrEachEndALine) {
    // The last line has no ending at all and still counts, which makes four lines in.
    const ImportResult result = convertProgram("G0 X1\r\nG0 X2\nG0 X3\rG0 X4", {});
    ASSERT_FALSE(result.refusal);
    EXPECT_EQ(result.report.linesIn, 4);
    EXPECT_EQ(test::programLines(result.program),
              (std::vector<std::string>{"G0 X1 Y0 Z0", "G0 X2 Y0 Z0", "G0 X3 Y0 Z0", "G0 X4 Y0 Z0",
                                        "M2"}));
}

}  // namespace
}  // namespace vorlath
