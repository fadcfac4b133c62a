// Import for a machine that stops for pauses and tool changes: T/M6, M0/M1 and operator
// messages kept where they stand; for a machine without the ability, the refusal names the
// setting that gives it.
#include <gtest/gtest.h>

#include <string>

#include "importer/converter.h"

namespace vorlath {
namespace {

ImportOptions machineWith(bool pauses, bool toolChanges) {
    ImportOptions options;
    options.keepPauses = pauses;
    options.keepToolChanges = toolChanges;
    return options;
}

bool noteSays(const ImportResult& result, int64_t line, NoteCode code) {
    for (const ImportNote& note : result.report.notes) {
        if (note.line != line) continue;
        for (const NoteMessage& message : note.messages) {
            if (message.code == code) return true;
        }
    }
    return false;
}

TEST(ImportToolChanges, M6IsWrittenWithTheToolOfItsOwnOrTheLastTWord) {
    const ImportResult result = convertProgram(
        "G21\nG0 X1\nT2\nG0 X2\nM6\nT3 M6 G0 X3\nM06\nG0 X4\n", machineWith(false, true));
    ASSERT_FALSE(result.refusal) << result.refusal->reason;
    EXPECT_EQ(result.program,
              "G0 X1 Y0 Z0\r\nG0 X2 Y0 Z0\r\nT2 M6\r\nT3 M6\r\nG0 X3 Y0 Z0\r\nT3 M6\r\n"
              "G0 X4 Y0 Z0\r\nM2\r\n");
    EXPECT_TRUE(noteSays(result, 3, NoteCode::ToolChosen));
    EXPECT_TRUE(noteSays(result, 5, NoteCode::ToolChangeKept));
    // The T word and M6 on one line are kept as they stand; M6 alone takes an earlier T.
    EXPECT_EQ(result.report.notes[5].action, LineAction::Converted);  // two lines: M6, move
    EXPECT_EQ(result.report.notes[4].action, LineAction::Converted);  // tool from line 3
    EXPECT_EQ(result.report.notes[4].text,
              "M6: tool change, written as T2 M6 (the machine "
              "stops there); 1 line");

    const ImportResult noTool = convertProgram("G0 X1\nM6\nG0 X2\n", machineWith(false, true));
    ASSERT_FALSE(noTool.refusal);
    EXPECT_EQ(noTool.program, "G0 X1 Y0 Z0\r\nM6\r\nG0 X2 Y0 Z0\r\nM2\r\n");

    const ImportResult fraction = convertProgram("G0 X1\nT1.5 M6\n", machineWith(false, true));
    ASSERT_TRUE(fraction.refusal);
    EXPECT_EQ(fraction.refusal->line, 2);
    EXPECT_EQ(fraction.refusal->message.code, NoteCode::ToolNumberNotWhole);
}

// A message the run could show is kept as it stands, before the codes of its line; one
// whose words the controller would act on is dropped with a note; a machine that stops for
// nothing drops every comment as before.
TEST(ImportToolChanges, MessagesAreKeptWhenTheControllerReadsNothingInThem) {
    const std::string source =
        "G0 X1\n(MSG, Change tool bit to cutter diameter 0.05906in) M6\n"
        "( msg,Insert the 3 mm bit )\n(MSG, Zero the tool)\n(MSG, then G1 it)\n"
        "(Was registration test successful?)\nG0 X2\n";
    const ImportResult kept = convertProgram(source, machineWith(false, true));
    ASSERT_FALSE(kept.refusal) << kept.refusal->reason;
    EXPECT_EQ(kept.program,
              "G0 X1 Y0 Z0\r\n(MSG, Change tool bit to cutter diameter 0.05906in)\r\nM6\r\n"
              "(MSG, Insert the 3 mm bit)\r\nG0 X2 Y0 Z0\r\nM2\r\n");
    EXPECT_TRUE(noteSays(kept, 2, NoteCode::MessageKept));
    EXPECT_TRUE(noteSays(kept, 4, NoteCode::MessageNotKept));
    EXPECT_TRUE(noteSays(kept, 5, NoteCode::MessageNotKept));
    EXPECT_TRUE(noteSays(kept, 6, NoteCode::Comment));

    const ImportResult pausesOnly =
        convertProgram("(MSG, Check the (left clamps)\nG0 X1\n", machineWith(true, false));
    EXPECT_EQ(pausesOnly.program, "(MSG, Check the (left clamps)\r\nG0 X1 Y0 Z0\r\nM2\r\n");

    const ImportResult plain = convertProgram("(MSG, Check the clamps)\nG0 X1\n", {});
    EXPECT_EQ(plain.program, "G0 X1 Y0 Z0\r\nM2\r\n");
    EXPECT_TRUE(noteSays(plain, 1, NoteCode::Comment));
}

// Each stop in mid-program needs its own ability; the refusal names the setting.
TEST(ImportToolChanges, ARefusalNamesTheSettingThatWouldKeepTheStop) {
    struct Case {
        const char* source;
        ImportOptions options;
        int64_t line;
        NoteCode code;
        const char* reason;
    };
    const Case cases[] = {
        {"G0 X1\nM0\nG0 X2\n", machineWith(false, false), 2, NoteCode::PauseMidProgram,
         "M0 pause in mid-program: turn on program pauses (M0) in machine settings → 暂停"},
        {"G0 X1\nM1\nG0 X2\n", machineWith(false, true), 2, NoteCode::PauseMidProgram,
         "M1 pause in mid-program: turn on program pauses (M0) in machine settings → 暂停"},
        {"G0 X1\nT2 M6\nG0 X2\n", machineWith(true, false), 2, NoteCode::ToolChangeMidProgram,
         "T2 M6 tool change in mid-program: turn on tool change (M6) in machine settings → 换刀"},
        {"G0 X1\nT2\nM0\nG0 X2\n", machineWith(true, false), 2, NoteCode::ToolChangeMidProgram,
         "T2 tool change in mid-program: turn on tool change (M6) in machine settings → 换刀"},
    };
    for (const Case& c : cases) {
        const ImportResult result = convertProgram(c.source, c.options);
        ASSERT_TRUE(result.refusal) << c.source;
        EXPECT_EQ(result.refusal->line, c.line) << c.source;
        EXPECT_EQ(result.refusal->message.code, c.code) << c.source;
        EXPECT_EQ(result.refusal->reason, c.reason);
    }
}

}  // namespace
}  // namespace vorlath
