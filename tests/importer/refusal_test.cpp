// What the import refuses, with the line it names, and its bounds on hostile input.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "importer/converter.h"

namespace vorlath {
namespace {

struct Refusal {
    const char* name;
    std::string source;
    int64_t line;
    const char* reasonHas;
    ImportOptions options = {};
};

ImportOptions bounded(int64_t segments, int64_t lines = 5000000, double chordMm = 0.01) {
    ImportOptions options;
    options.maxSegmentsPerMove = segments;
    options.maxOutputLines = lines;
    options.chordMm = chordMm;
    return options;
}

// Names the case in test listings (instead of its bytes).
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusesLine : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusesLine, NamingItAndWritingNothing) {
    const Refusal& r = GetParam();
    const ImportResult result = convertProgram(r.source, r.options);
    ASSERT_TRUE(result.refusal) << r.source;
    EXPECT_EQ(result.refusal->line, r.line) << result.refusal->reason;
    EXPECT_NE(result.refusal->reason.find(r.reasonHas), std::string::npos)
        << result.refusal->reason;
    EXPECT_TRUE(result.program.empty());
    EXPECT_EQ(result.report.notes.back().action, LineAction::Refused);
}

const Refusal kRefusals[] = {
    // Arcs outside the XY plane.
    {"arc_in_xz", "G0 X1\nG18\nG2 X0 Z1 I-1 K0\n", 3, "XZ plane (G18)"},
    {"arc_in_yz", "G19 G3 Y1 Z1 J1 K0\n", 1, "YZ plane (G19)"},
    // Pauses and tool changes between moves; a tool switched without Z between cuts.
    {"pause_mid_program", "G0 X1\nM0\nG0 X2\n", 2, "M0 pause in mid-program"},
    {"optional_stop_mid_program", "G0 X1\nM1\nG1 X2\n", 2, "M1 pause"},
    {"tool_change_mid_program", "G0 X1\nT2 M6\nG1 X3\n", 2, "T2 M6 tool change"},
    {"tool_off_between_cuts", "M3\nG1 Z-1\nM5\nG1 X5\n", 3, "M5 switches the tool off"},
    {"tool_on_between_cuts", "G1 Z-1\nG1 X1\nM3 S100\nG1 X2\n", 3, "switches the tool on"},
    {"tool_off_travel_without_lift", "G0 Z1\nM3\nG1 Z0\nG1 X5\nM5\nG0 X10\nM3\nG1 X20\n", 5,
     "without lifting Z"},
    {"laser_without_z", "M3 S100\nG0 X1\nG1 X2\nM5\nM2\n", 1, "never moves Z"},
    {"pen_s_value", "M300 S40\n", 1, "M300 needs S30"},
    // Parameters and expressions beyond named assignments.
    {"numbered_parameter", "#1 = 5\n", 1, "numbered parameters"},
    {"expression", "G0 X[1+2]\n", 1, "expressions"},
    {"unset_parameter", "G0 X#<a>\n", 1, "#<a> is used before it is set"},
    {"function", "G0 Xsin[30]\n", 1, "expressions"},
    // Compensation, offsets and coordinate systems that depend on the machine.
    {"cutter_compensation", "G0 X1\nG41\n", 2, "cutter compensation"},
    {"cutter_radius_word", "G42 D3\n", 1, "D3"},
    {"tool_length_offset_by_value", "G43.1 Z5\n", 1, "tool length offset"},
    {"work_offset", "G55\n", 1, "work offset"},
    {"machine_coordinates", "G53 G0 X0\n", 1, "machine coordinates"},
    // Words and codes this machine has no meaning for.
    {"other_axis", "G0 A10\n", 1, "axis"},
    {"subroutine", "o100 sub\n", 1, "O words"},
    {"tapping_cycle", "G98 G84 X1 Y1 Z-1 R1\n", 1, "G84 is not supported"},
    {"unknown_m", "M98 P100\n", 1, "M98 is not supported"},
    {"fractional_g", "G1.5 X1\n", 1, "G1.5 is not supported"},
    {"unused_word", "G0 X0 R5\n", 1, "R word is not used"},
    {"coordinates_without_motion_mode", "(start)\nX10\n", 2, "without a motion mode"},
    {"two_motion_codes", "G0 G1 X1\n", 1, "two motion G words"},
    {"g28_and_move_share_axes", "G28 G0 X1\n", 1, "both use the axis words"},
    // Syntax.
    {"unclosed_comment", "G0 X1\nG1 X2 (cut\n", 2, "not closed"},
    {"block_delete", "/G0 X1\n", 1, "block delete"},
    {"byte_outside_comment", std::string("G0 X1\nG0 X2\x80\n"), 2, "unexpected byte 0x80"},
    {"nul_byte", std::string("G0 X1\0\n", 7), 1, "unexpected byte 0x00"},
    {"two_x_words", "G0 X1 X2\n", 1, "two X words"},
    {"letter_without_number", "G0 X\n", 1, "X without a number"},
    {"huge_number", "G0 X" + std::string(400, '9') + "\n", 1, "too large"},
    // Arcs that are not arcs.
    {"radius_too_short", "G2 X10 Y0 R1\n", 1, "shorter than half"},
    {"full_circle_by_r", "G0 X1\nG2 X1 Y0 R5\n", 2, "full circle"},
    // Next to the words accepted as every peer reads them (peer_words_test.cpp): K with
    // no arc, P with no G64, G4 or cycle, an arc with only K.
    {"k_without_arc", "G1 X10 K0\n", 1, "K word is not used"},
    {"p_without_g64", "G1 X1 P0.0004\n", 1, "P word is not used"},
    {"arc_with_only_k", "G2 X10 Y0 K5\n", 1, "needs either I/J or R"},
    {"arc_without_centre", "G2 X10 Y0\n", 1, "needs either I/J or R"},
    {"end_off_the_arc", "G2 X10 Y0 I4\n", 1, "end point is not on the arc"},
    {"arc_radius_zero", "G2 X0 Y0 I0 J0\n", 1, "radius 0"},
    {"huge_radius_named_huge", "G2 X1 Y0 R100000000000000000000\n", 1, "arc radius huge mm"},
    // Drilling cycles whose meaning is not stated.
    {"cycle_bottom_above_r", "G98 G81 X0 Y0 Z2 R1\n", 1, "not below R"},
    {"peck_without_q", "G98 G83 X0 Y0 Z-1 R1\n", 1, "needs Q"},
    {"cycle_without_z", "G98 G81 X0 Y0 R1\n", 1, "needs Z and R"},
    // Bounds: coordinates, chords, ramp pieces, pecks and program length.
    {"coordinate_out_of_range", "G0 X100001\n", 1, "range"},
    {"huge_arc_tiny_tolerance", "G2 X0 Y0 I5000000 J0\n", 1, "chords",
     bounded(100000, 5000000, 0.001)},
    {"arc_over_chord_bound", "G2 X0 Y0 I100000 J0\n", 1, "more than 1000", bounded(1000)},
    {"ramp_over_piece_bound", "G1 X10 Z-1\n", 1, "ramp", bounded(10)},
    {"pecks_over_bound", "G98 G83 X0 Y0 Z-10 R1 Q0.1\n", 1, "pecks", bounded(10)},
    {"program_over_line_bound", "G0 X1\nG0 X2\nG0 X3\nG0 X4\n", 4, "exceed 3 lines",
     bounded(10, 3)},
    {"many_turns", "G2 X0 Y0 I1 P1000000000000\n", 1, "P (turns)"},
    {"tool_heights_with_z", "G0 Z1\n", 1, "Z word",
     [] {
         ImportOptions o;
         o.toolHeights = ToolHeights{2.0, -0.1};
         return o;
     }()},
};

INSTANTIATE_TEST_SUITE_P(Import, RefusesLine, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Pauses, tool changes and tool switches that are harmless: before the first move (cut) or
// after the last are dropped, with a note on their line.
TEST(ImportDropsHarmlessStops, AtTheTopAndTheEnd) {
    const ImportResult result = convertProgram(
        "T1 M6\nM3 S12000\nG0 Z5\nG1 Z-1\nG0 Z5\nM5\nG0 X0 Y0\nT2 M6\nM0\nM30\n", {});
    ASSERT_FALSE(result.refusal) << result.refusal->reason;
    EXPECT_NE(result.report.notes[0].text.find("before the first move"), std::string::npos);
    EXPECT_NE(result.report.notes[1].text.find("before the first cut"), std::string::npos);
    EXPECT_NE(result.report.notes[5].text.find("after the last cut"), std::string::npos);
    EXPECT_NE(result.report.notes[7].text.find("after the last move"), std::string::npos);
    EXPECT_EQ(result.report.notes[8].action, LineAction::Dropped);
}

// A spindle switched off after a cut and on again once Z has risen (two operations of one
// program): the off note first says dropped, then is rewritten to say it was left running.
TEST(ImportDropsHarmlessStops, ToolOffAndOnAroundALiftLeavesItRunning) {
    const ImportResult result =
        convertProgram("M3 S1000\nG1 Z-1\nG1 X1\nM5\nG0 Z5\nM3\nG1 Z-1\nG1 X2\n", {});
    ASSERT_FALSE(result.refusal) << result.refusal->reason;
    EXPECT_NE(result.report.notes[3].text.find("tool off between cuts with Z lifted, left running"),
              std::string::npos)
        << result.report.notes[3].text;
}

// Any bytes: a program exactly where the byte reads as something that converts, else a
// refusal that names the line and says why; the program stays within its bounds.
TEST(ImportHostileInput, EveryByteValueGivesAProgramOrARefusal) {
    ImportOptions options;
    options.maxOutputLines = 1000;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const struct {
        const char* around;
        std::function<bool(char)> converts;
    } templates[] = {
        {"G1 X%", isDigit},
        {"G2 X1 Y1 I%", [](char c) { return c == '1'; }},  // only I1 puts the end on the arc
        // Blanks, line ends, a % or $ line, a ; comment and grbl's status query '?'.
        {"%",
         [](char c) { return std::string_view("\t\n\r %$;?").find(c) != std::string_view::npos; }},
        // Inside a comment every byte is text, except a line end or ')' that ends it early.
        {"(%)", [](char c) { return c != '\n' && c != '\r' && c != ')'; }},
    };
    for (const auto& t : templates) {
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            std::string source(t.around);
            source.replace(source.find('%'), 1, 1, c);
            const ImportResult result = convertProgram(source, options);
            SCOPED_TRACE(std::string(t.around) + " with byte " + std::to_string(byte));
            EXPECT_EQ(!result.refusal, t.converts(c))
                << (result.refusal ? result.refusal->reason : result.program);
            if (result.refusal) {
                EXPECT_EQ(result.refusal->line, 1);
                EXPECT_FALSE(result.refusal->reason.empty());
                EXPECT_TRUE(result.program.empty());
            } else {
                EXPECT_TRUE(result.program.ends_with("M2\r\n"));
                EXPECT_LE(result.report.linesOut, 1001);
            }
        }
    }
}

}  // namespace
}  // namespace vorlath
