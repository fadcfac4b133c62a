// Like notes on the dropped lines between two lines of output are summarised after the
// first of them, so the report follows the program written; tool heights that the program
// would write as one Z are refused.
#include "importer/note_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "importer/converter.h"
#include "importer/import_file.h"

namespace vorlath {
namespace {

std::string repeated(const std::string& lines, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += lines;
    return text;
}

constexpr int64_t kInFull = NoteSummary::kNotesInFull;

TEST(NoteSummary, LikeDroppedLinesAreCountedAfterTheFirstOnes) {
    const struct {
        const char* what;
        std::string source;
        int64_t lines;  // notes of source lines (the file-wide ones left out)
        int64_t summaries;
        std::string firstSummary;  // its count, like and last parameters
    } cases[] = {
        {"dwells", repeated("G4P1\n", 2000), kInFull + 1, 1, "1900 100 2000"},
        {"dwells and comments in turn", repeated("G4P1\n(c)\n", 1000), 2 * (kInFull + 1), 2,
         "900 199 1999"},
        {"a move between begins a new stretch",
         repeated("G4P1\n", 150) + "G1 X1\n" + repeated("G4P1\n", 150), 2 * (kInFull + 1) + 1, 2,
         "50 100 150"},
        {"lines that write output are noted in full", repeated("G1 X1\nG1 X0\n", 150), 300, 0, ""},
    };
    for (const auto& c : cases) {
        const ImportResult result = convertProgram(c.source, {});
        ASSERT_FALSE(result.refusal) << c.what;
        int64_t lineNotes = 0, summaries = 0;
        std::string firstSummary;
        for (const ImportNote& note : result.report.notes) {
            if (note.line == 0) continue;
            ++lineNotes;
            if (note.messages.front().code != NoteCode::Summarised) continue;
            const auto& args = note.messages.front().args;
            if (summaries++ == 0) firstSummary = args[0] + " " + args[1] + " " + args[2];
        }
        EXPECT_EQ(lineNotes, c.lines) << c.what;
        EXPECT_EQ(summaries, c.summaries) << c.what;
        EXPECT_EQ(firstSummary, c.firstSummary) << c.what;
        EXPECT_EQ(result.report.kept + result.report.converted + result.report.dropped,
                  result.report.linesIn)
            << c.what << ": every line still counted";
    }
}

// The report of a long source of dwells is as long as that of a short one.
TEST(NoteSummary, TheReportDoesNotGrowWithTheNotes) {
    const std::size_t shortReport =
        importReportJson(convertProgram(repeated("G4P1\n", 1000), {}).report).size();
    const std::size_t longReport =
        importReportJson(convertProgram(repeated("G4P1\n", 200000), {}).report).size();
    EXPECT_LE(longReport, shortReport + 16) << "only the summary's numbers grow";
}

TEST(ToolHeights, HeightsWrittenAsOneZAreRefused) {
    const struct {
        double upMm, downMm;
        bool refused;
    } cases[] = {
        {0.00004, 0.0, true},       // both written as Z0
        {0.00004, -0.00004, true},  // both round to 0
        {0.00005, 0.0, false},      // 0.0001 and 0
        {0.0001, 0.0, false},      {2.0, -0.1, false},
    };
    for (const auto& c : cases) {
        ImportOptions options;
        options.toolHeights = ToolHeights{c.upMm, c.downMm};
        const ImportResult result = convertProgram("G0 X1\nM3 S100\nG1 X2\nM5\n", options);
        EXPECT_EQ(result.refusal.has_value(), c.refused) << c.upMm << "," << c.downMm;
        if (c.refused) {
            EXPECT_EQ(result.refusal->message.code, NoteCode::ToolHeightsOneStep);
            EXPECT_TRUE(result.program.empty());
        }
    }
}

}  // namespace
}  // namespace vorlath
