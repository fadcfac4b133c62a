// Words of real CAM files that every peer reads the same way: each is accepted with a note
// that says how it was read, and changes nothing in the program (the same source without the
// word gives the same program). Their neighbours that would need a guess stay refused (see
// refusal_test.cpp). And the catalogue of notes that the window words in its own language.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <set>
#include <string>

#include "importer/converter.h"
#include "importer/import_messages.h"

namespace vorlath {
namespace {

struct PeerWord {
    const char* name;
    const char* source;
    const char* withoutIt;  // the same program without the word
    int64_t line;           // the line whose note says how it was read
    NoteCode code;
    const char* text;  // that part of the note, in English
};

void PrintTo(const PeerWord& c, std::ostream* os) { *os << c.name; }

class AcceptsPeerWord : public ::testing::TestWithParam<PeerWord> {};

TEST_P(AcceptsPeerWord, WithANoteOnceAndTheSameProgram) {
    const PeerWord& c = GetParam();
    const ImportResult result = convertProgram(c.source, {});
    ASSERT_FALSE(result.refusal) << result.refusal->reason;
    const ImportResult reference = convertProgram(c.withoutIt, {});
    ASSERT_FALSE(reference.refusal) << reference.refusal->reason;
    EXPECT_EQ(result.program, reference.program);
    int said = 0;
    for (const ImportNote& note : result.report.notes) {
        for (const NoteMessage& message : note.messages) {
            if (message.code != c.code) continue;
            ++said;
            EXPECT_EQ(note.line, c.line);
            EXPECT_EQ(englishText(message), c.text);
            EXPECT_NE(note.text.find(c.text), std::string::npos) << note.text;
        }
    }
    EXPECT_EQ(said, 1) << "the note is given once";
}

const PeerWord kPeerWords[] = {
    // FreeCAD's grbl post writes K0 on every XY arc.
    {"k_on_arc_by_centre", "G0 X5 Y0\nG2 X-5 Y0 I-5 J0 K0.000\nG3 X5 Y0 I5 J0\n",
     "G0 X5 Y0\nG2 X-5 Y0 I-5 J0\nG3 X5 Y0 I5 J0\n", 2, NoteCode::ArcWordOutsidePlane,
     "K0: arcs in the XY plane (G17) use I and J only, ignored"},
    {"k_on_arc_by_radius", "G17 G2 X10 Y0 R5 K1.5\n", "G17 G2 X10 Y0 R5\n", 1,
     NoteCode::ArcWordOutsidePlane, "K1.5: arcs in the XY plane (G17) use I and J only, ignored"},
    // Fusion 360's Mach3 post: tool length offset on the first Z move.
    {"g43_h_with_a_move", "G0 G43 Z15 H1\nG1 Z-1\n", "G0 Z15\nG1 Z-1\n", 1,
     NoteCode::ToolLengthOffsetNone,
     "G43 H1: tool length offset read as none (Z zero is set at the tool tip)"},
    {"g43_without_h", "G43\nG0 Z5\n", "\nG0 Z5\n", 1, NoteCode::ToolLengthOffsetNone,
     "G43: tool length offset read as none (Z zero is set at the tool tip)"},
    {"h_alone", "G0 Z5\nH2\nG0 X1\n", "G0 Z5\n\nG0 X1\n", 2, NoteCode::ToolLengthOffsetNone,
     "H2: tool length offset read as none (Z zero is set at the tool tip)"},
    {"g49", "G49\nG0 Z5\n", "\nG0 Z5\n", 1, NoteCode::ToolLengthOffsetNone,
     "G49: tool length offset read as none (Z zero is set at the tool tip)"},
    // pcb-gcode drills without ever stating G98 or G99: read as G98, noted at the first hole.
    {"cycle_without_retract_mode", "G0 Z5\nG81 X1 Y1 Z-1 R1\nX2\nG80\nG81 X3 Y1 Z-1 R1\n",
     "G0 Z5\nG98 G81 X1 Y1 Z-1 R1\nX2\nG80\nG81 X3 Y1 Z-1 R1\n", 2, NoteCode::RetractReadAsG98,
     "G81 without G98 or G99: read as G98 (back to the higher of the start Z and R)"},
    {"g82_without_retract_mode", "G0 Z2\nG82 X1 Y1 Z-1.6 R0.5 P0.2\nG82 X2 Y1 Z-1.6 R0.5 P0.2\n",
     "G0 Z2\nG98 G82 X1 Y1 Z-1.6 R0.5 P0.2\nG82 X2 Y1 Z-1.6 R0.5 P0.2\n", 2,
     NoteCode::RetractReadAsG98,
     "G82 without G98 or G99: read as G98 (back to the higher of the start Z and R)"},
    // pcb2gcode's blending tolerance, and the exact-stop modes.
    {"g64_p", "G64 P0.00040\nG1 X1\n", "\nG1 X1\n", 1, NoteCode::PathControlDropped,
     "G64 P0.0004: path control dropped (the controller stops at every corner)"},
    {"g64_p_q", "G1 X1\nG64 P0.01 Q0.02\nG1 X2\n", "G1 X1\n\nG1 X2\n", 2,
     NoteCode::PathControlDropped,
     "G64 P0.01 Q0.02: path control dropped (the controller stops at every corner)"},
    {"g61", "G61\nG1 X1\n", "\nG1 X1\n", 1, NoteCode::PathControlDropped,
     "G61: path control dropped (the controller stops at every corner)"},
    {"g61_1", "G61.1 G1 X1\n", "G1 X1\n", 1, NoteCode::PathControlDropped,
     "G61.1: path control dropped (the controller stops at every corner)"},
    // Pen plotters and printer-style firmware: motors on and off, anywhere.
    {"m17_before_the_moves", "M17 ; Enable motors\nG0 X1\n", "\nG0 X1\n", 1,
     NoteCode::MotorsDropped,
     "M17: motor enable/disable dropped (this machine has no enable line)"},
    {"m18_between_moves", "G0 X1\nM18\nG1 X2\n", "G0 X1\n\nG1 X2\n", 2, NoteCode::MotorsDropped,
     "M18: motor enable/disable dropped (this machine has no enable line)"},
    {"m84_after_the_moves", "G0 X1\nG1 X2\nM84\nM2\n", "G0 X1\nG1 X2\n\nM2\n", 3,
     NoteCode::MotorsDropped,
     "M84: motor enable/disable dropped (this machine has no enable line)"},
};

INSTANTIATE_TEST_SUITE_P(Import, AcceptsPeerWord, ::testing::ValuesIn(kPeerWords),
                         [](const auto& info) { return std::string(info.param.name); });

ImportOptions toolHeights() {
    ImportOptions options;
    options.toolHeights = ToolHeights{2.0, -0.1};
    return options;
}

// The note of `line` as it reads.
std::string noteOfLine(const ImportReport& report, int64_t line) {
    for (const ImportNote& note : report.notes) {
        if (note.line == line) return note.text;
    }
    return {};
}

// A laser or pen dot: the tool goes on and off with no move between. The point is marked:
// down to the tool-on height and back up, where it stands.
TEST(ImportToolHeights, ADotIsMarkedInBothForms) {
    const char* const sources[] = {
        "M3 S0\nG0 X5 Y5\nS1000\nG4 P0.5\nS0\nG0 X10\n",
        "M300 S50\nG0 X5 Y5\nM300 S30\nG4\nM300 S50\nG0 X10\n",
    };
    const char* const offWords[] = {"S0", "M300 S50"};
    for (int i = 0; i < 2; ++i) {
        const ImportResult result = convertProgram(sources[i], toolHeights());
        ASSERT_FALSE(result.refusal) << result.refusal->reason;
        EXPECT_EQ(result.program,
                  "G0 X0 Y0 Z2\r\nG0 X5 Y5 Z2\r\nG1 X5 Y5 Z-0.1\r\nG0 X5 Y5 Z2\r\n"
                  "G0 X10 Y5 Z2\r\nM2\r\n")
            << sources[i];
        EXPECT_EQ(noteOfLine(result.report, 5),
                  std::string(offWords[i]) +
                      ": tool off with no move since it went on: the point is marked, Z down to "
                      "-0.1 and back up to 2; 2 lines");
    }
}

// A tool that moved while on marks along its path, not again at the end.
TEST(ImportToolHeights, AToolThatCutWhileOnIsOnlyLifted) {
    const ImportResult result = convertProgram("S1000 M3\nG1 X1\nM5\n", toolHeights());
    ASSERT_FALSE(result.refusal) << result.refusal->reason;
    EXPECT_EQ(result.program, "G1 X0 Y0 Z-0.1\r\nG1 X1 Y0 Z-0.1\r\nG0 X1 Y0 Z2\r\nM2\r\n");
}

// A Z word that leaves the source's Z where it is says nothing and goes, with a note; one
// that moves Z is still refused (refusal_test.cpp).
TEST(ImportToolHeights, AZWordThatLeavesZWhereItIsIsDropped) {
    const ImportResult result = convertProgram(
        "G21\nG0 Z0 X5\nM300 S30\nG1 X10 Z0.00\nM300 S50\nG91 G0 Z0\nG90 G92 Z3\nG0 Z3 X0\n",
        toolHeights());
    ASSERT_FALSE(result.refusal) << result.refusal->reason;
    EXPECT_EQ(result.program,
              "G0 X0 Y0 Z2\r\nG0 X5 Y0 Z2\r\nG1 X5 Y0 Z-0.1\r\nG1 X10 Y0 Z-0.1\r\n"
              "G0 X10 Y0 Z2\r\nG0 X0 Y0 Z2\r\nM2\r\n");
    for (int64_t line : {2, 4, 6, 8}) {
        EXPECT_NE(noteOfLine(result.report, line).find("leaves Z where it is, dropped"),
                  std::string::npos)
            << noteOfLine(result.report, line);
    }
    // Z words that move Z: by value, by a same-line G90 against an offset, and G28's.
    for (const char* source : {"G0 X1\nG92 Z3\nG0 Z2\n", "G0 X1\nG92 Z3\nG91\nG90 G0 Z0\n",
                               "G0 X1\nG0 Z0.0001\nG0 Z0\n", "G0 X1\nG28 Z0\nG0 Z0\n"}) {
        const ImportResult moved = convertProgram(source, toolHeights());
        ASSERT_TRUE(moved.refusal) << source;
        EXPECT_NE(moved.refusal->line, 1) << source;
        EXPECT_EQ(moved.refusal->message.code, NoteCode::ZWithToolHeights) << source;
    }
}

// The report as data: whether units were stated, the tolerance and every line of the file
// also when refused (the window shows them), and each note's messages beside its text.
TEST(ImportReportData, HoldsUnitsToleranceAndLinesAlsoWhenRefused) {
    ImportOptions options;
    options.chordMm = 0.02;
    const ImportResult refused = convertProgram("G21\nG0 X1\nM0\nG0 X2\nG0 X3\n\n", options);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->line, 3);
    EXPECT_EQ(refused.refusal->message.code, NoteCode::PauseMidProgram);
    EXPECT_EQ(refused.refusal->message.args, std::vector<std::string>{"M0"});
    EXPECT_EQ(refused.report.linesIn, 6);
    EXPECT_DOUBLE_EQ(refused.report.chordMm, 0.02);
    EXPECT_TRUE(refused.report.unitsStated);

    const ImportResult unstated = convertProgram("G0 X1 F100\n", {});
    ASSERT_FALSE(unstated.refusal);
    EXPECT_FALSE(unstated.report.unitsStated);
    const ImportNote& first = unstated.report.notes.front();
    ASSERT_EQ(first.messages.size(), 2u);
    EXPECT_EQ(first.messages[0].code, NoteCode::FeedNotKept);
    EXPECT_EQ(first.messages[0].args, std::vector<std::string>{"F100"});
    EXPECT_EQ(first.messages[1].code, NoteCode::OneLineWritten);
    EXPECT_EQ(first.text, englishText(first.messages));
}

// A subject names the word a path problem belongs to: "G2: arc of radius 0".
TEST(ImportReportData, APathProblemNamesItsWord) {
    const ImportResult result = convertProgram("G2 X0 Y0 I0 J0\n", {});
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->message.code, NoteCode::ArcRadiusZero);
    EXPECT_EQ(result.refusal->message.subject, "G2");
    EXPECT_EQ(result.refusal->reason, "G2: arc of radius 0");
}

// Every form: a unique lower-case name, and as many %n markers in its text as it has
// parameters, each used (a marker without a parameter would reach the operator as "%2").
TEST(ImportNoteForms, NamesAreUniqueAndMarkersMatchTheParameters) {
    std::set<std::string_view> names;
    for (const NoteForm& form : noteForms()) {
        EXPECT_TRUE(names.insert(form.code).second) << form.code;
        EXPECT_TRUE(std::regex_match(std::string(form.code), std::regex("[a-z0-9_]+")))
            << form.code;
        const std::size_t params = paramNames(form).size();
        std::set<char> markers;
        for (std::size_t i = 0; i + 1 < form.english.size(); ++i) {
            if (form.english[i] == '%' && form.english[i + 1] >= '1' && form.english[i + 1] <= '9')
                markers.insert(form.english[i + 1]);
        }
        EXPECT_EQ(markers.size(), params) << form.code;
        if (!markers.empty()) {
            EXPECT_EQ(*markers.rbegin(), static_cast<char>('0' + params)) << form.code;
        }
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(NoteCode::Count));
}

TEST(ImportNoteForms, MarkersAreFilledOnceInOnePass) {
    EXPECT_EQ(fillMarkers("%1 and %2, 100%", {"a%2", "b"}), "a%2 and b, 100%");
    EXPECT_EQ(fillMarkers("%3", {"a"}), "%3");
}

}  // namespace
}  // namespace vorlath

namespace vorlath {
namespace {

// A machine with program pauses keeps M0 and M1 where they stand, before the first move and
// after the last too; the note says so.
TEST(ImportPauses, AMachineThatPausesKeepsM0AndM1WhereTheyStand) {
    ImportOptions options;
    options.keepPauses = true;
    const ImportResult kept = convertProgram("G21\nM0\nG0 X1\nM1\nG0 X2 M0\nM1\n", options);
    ASSERT_FALSE(kept.refusal);
    EXPECT_EQ(kept.program, "M0\r\nG0 X1 Y0 Z0\r\nM1\r\nG0 X2 Y0 Z0\r\nM0\r\nM1\r\nM2\r\n");
    EXPECT_NE(kept.report.notes[1].text.find("M0: program pause, kept"), std::string::npos);
}

}  // namespace
}  // namespace vorlath
