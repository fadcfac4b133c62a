// interpretEntryLine and interpretLine: the word rules and their consequences, as a table.
#include "gcode/interpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace vorlath {
namespace {

constexpr int32_t kUnchanged = -1;
constexpr int32_t kRapidUs = 25;    // 600 mm/min at 400 pulses/mm
constexpr int32_t kCuttingUs = 50;  // 300 mm/min
constexpr int32_t kStartDelayUs = 7;

struct WordCase {
    const char* name;
    std::string text;
    int32_t delayUs;  // expected stepDelayUs, kUnchanged for the start value
    float x, y, z;    // expected targets (start values 1, 2, 3)
    bool stops;       // M2 recognised: lineNumber 1 and stopRequested 1
};

// Names the case in failure messages (instead of its bytes).
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

MachineState freshState() {
    MachineState s;
    s.settings.axis[index(AxisId::X)].pulsesPerMm = 400;
    s.settings.maxFeedSpeed = 600;
    s.settings.maxMillingSpeed = 300;
    s.stepDelayUs = kStartDelayUs;
    s.target[0] = 1;
    s.target[1] = 2;
    s.target[2] = 3;
    s.lineNumber = 5;
    return s;
}

const std::string kEnd = " \r\n";

const WordCase kCases[] = {
    {"CuttingMove", "G1 X10 Y20" + kEnd, kCuttingUs, 10, 20, 3, false},
    {"M2OnlyStops", "M2" + kEnd, kUnchanged, 1, 2, 3, true},
    {"RapidZ", "G0 Z-1.5" + kEnd, kRapidUs, 1, 2, -1.5f, false},
    {"DecimalsExact", "X0.01 Y-3 Z10.5" + kEnd, kUnchanged, 0.01f, -3, 10.5f, false},
    {"G01IsRapid", "G01 X4" + kEnd, kRapidUs, 4, 2, 3, false},
    {"G10IsCutting", "G10" + kEnd, kCuttingUs, 1, 2, 3, false},
    {"G02IsRapidStraight", "G02 X0 Y0" + kEnd, kRapidUs, 0, 0, 3, false},
    {"G03IsRapid", "G03" + kEnd, kRapidUs, 1, 2, 3, false},
    {"M20Stops", "M20" + kEnd, kUnchanged, 1, 2, 3, true},
    {"M30DoesNotStop", "M30" + kEnd, kUnchanged, 1, 2, 3, false},
    {"LastWordWins", "X1 X2" + kEnd, kUnchanged, 2, 2, 3, false},
    {"FirstLetterInAWordWins", "X1X2 Y3Z4Y5" + kEnd, kUnchanged, 1, 3, 4, false},
    {"GluedG1X", "G1X10" + kEnd, kCuttingUs, 10, 2, 3, false},
    {"GluedXY", "X5Y7" + kEnd, kUnchanged, 5, 7, 3, false},
    {"OtherWordsIgnored", "N10 F100 S100 T1" + kEnd, kUnchanged, 1, 2, 3, false},
    {"LeadingSpace", " G1 X3" + kEnd, kCuttingUs, 3, 2, 3, false},
    {"DoubleSpace", "G0  Y6" + kEnd, kRapidUs, 1, 6, 3, false},
    {"BareLetterIsZero", "X" + kEnd, kUnchanged, 0, 2, 3, false},
    {"NonNumberIsZero", "Yabc" + kEnd, kUnchanged, 1, 0, 3, false},
    {"Exponent", "Z1e1" + kEnd, kUnchanged, 1, 2, 10, false},
    {"LowerCaseIgnored", "g1 x10 m2" + kEnd, kUnchanged, 1, 2, 3, false},
    {"TwoLineTextReadsBoth", "G1 X1" + kEnd + "G0 X2" + kEnd, kRapidUs, 2, 2, 3, false},
    {"GluedM2AfterBreakIgnored", "G1 X1" + kEnd + "M2" + kEnd, kCuttingUs, 1, 2, 3, false},
    {"NothingAfterLineEnd", "X4" + kEnd + " X9", kUnchanged, 4, 2, 3, false},
    {"NoLineEndReadsAll", "G0 X8", kRapidUs, 8, 2, 3, false},
    {"EmptyText", "", kUnchanged, 1, 2, 3, false},
    {"CarriageReturnInsideWord", "Z2\rG0 X1" + kEnd, kRapidUs, 1, 2, 2, false},
};

class InterpreterTable : public ::testing::TestWithParam<WordCase> {};

TEST_P(InterpreterTable, SetsSpeedTargetsAndStop) {
    const WordCase& c = GetParam();
    MachineState s = freshState();
    interpretEntryLine(s, c.text);
    EXPECT_EQ(s.stepDelayUs, c.delayUs == kUnchanged ? kStartDelayUs : c.delayUs);
    EXPECT_EQ(s.target[0], c.x);
    EXPECT_EQ(s.target[1], c.y);
    EXPECT_EQ(s.target[2], c.z);
    EXPECT_EQ(s.stopRequested, c.stops ? 1 : 0);
    EXPECT_EQ(s.lineNumber, c.stops ? 1 : 5);
}

INSTANTIATE_TEST_SUITE_P(Words, InterpreterTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Program lines are read without appending the line end; interpretLine must leave exactly
// what the entry box with " \r\n" gives, and its record, applied to the state the line was
// read from, must leave the same again (the run applies lines read ahead that way).
TEST(Interpreter, ProgramLineReadsAsTheEntryBoxWithItsLineEnd) {
    for (const std::string line : {"G1 X10 Y2", "G0X1 Z3 ", "  X4  Y5", "M2", "M20 G1 X1", "", "X",
                                   "g1 x10", "Z2\rX7", "G1 M3 X2", "M5"}) {
        MachineState entry = freshState();
        entry.settings.io.outputPin = 9;
        MachineState program = entry;
        MachineState applied = entry;
        for (int a = 0; a < 3; ++a) entry.start[a] = entry.target[a];
        interpretEntryLine(entry, line + kEnd);
        const MoveRecord record = interpretLine(program, 12, line);
        applyMoveRecord(applied, record);
        for (const MachineState* s : {&program, &applied}) {
            EXPECT_EQ(s->stepDelayUs, entry.stepDelayUs) << line;
            for (int a = 0; a < 3; ++a) {
                EXPECT_EQ(s->start[a], entry.start[a]) << line;
                EXPECT_EQ(s->target[a], entry.target[a]) << line;
            }
            EXPECT_EQ(s->stopRequested, entry.stopRequested) << line;
            EXPECT_EQ(s->lineNumber, entry.lineNumber) << line;
            EXPECT_EQ(s->outputWanted, entry.outputWanted) << line;
        }
        EXPECT_EQ(record.line, 12);
        EXPECT_EQ(record.endsRun, entry.stopRequested != 0) << line;
    }
}

// A stop the operator asked for before the line stays asked for, whatever the line says.
TEST(Interpreter, AppliedRecordKeepsAPendingStop) {
    MachineState read = freshState();
    const MoveRecord record = interpretLine(read, 3, "G0 X2");
    MachineState s = freshState();
    s.stopRequested = 1;
    applyMoveRecord(s, record);
    EXPECT_EQ(s.stopRequested, 1);
    EXPECT_EQ(s.lineNumber, 5);
    EXPECT_EQ(s.target[0], 2.0f);
}

// With tool change on, M6/M06 as whole words ask for a change and "T" with digits chooses the
// tool, modal from line to line and carried by the record; without it nothing of this is
// read. Operator messages are marked where pauses or tool change are on.
TEST(Interpreter, ToolWordsAndMessagesActOnlyOnAMachineThatStopsForThem) {
    struct Line {
        const char* text;
        bool changesTool;
        int32_t tool;
        bool hasMessage;
    };
    const Line lines[] = {
        {"T2", false, 2, false},
        {"(MSG, Change to T2 now)", false, 2, true},
        {"M6", true, 2, false},
        {"G0 X1 M06 T07", true, 7, false},
        {"M60 T1.5 T12345678 XT3", false, 7, false},  // no whole tool word among them
        {"M6 (MSG,Last one )", true, 7, true},
    };
    MachineState on = freshState();
    on.settings.toolChange.enabled = true;
    MachineState off = freshState();
    int32_t number = 0;
    for (const Line& line : lines) {
        const MoveRecord record = interpretLine(on, ++number, line.text);
        EXPECT_EQ(record.changesTool, line.changesTool) << line.text;
        EXPECT_EQ(record.tool, line.tool) << line.text;
        EXPECT_EQ(record.hasMessage, line.hasMessage) << line.text;
        EXPECT_TRUE(asksToolChange(record, on.settings.toolChange) == line.changesTool);
        const MoveRecord plain = interpretLine(off, number, line.text);
        EXPECT_FALSE(plain.changesTool || plain.hasMessage) << line.text;
        EXPECT_EQ(plain.tool, -1) << line.text;
    }
    MachineState s = freshState();
    applyMoveRecord(s, interpretLine(on, 9, "G0 X1"));
    EXPECT_EQ(s.tool, 7);  // what run-from-line and the look-ahead carry on with

    EXPECT_EQ(operatorMessageOf("M6 (MSG,Last one )"), "Last one");
    EXPECT_EQ(operatorMessageOf("(MSG, open"), "open");
    EXPECT_FALSE(operatorMessageOf("X(MSG, glued)").has_value());
    EXPECT_FALSE(operatorMessageOf("(msg, lower case)").has_value());
}

TEST(Interpreter, HugeCoordinateBecomesInfinityNotUndefined) {
    MachineState s = freshState();
    interpretEntryLine(s, "X1e300 Y-1e300" + kEnd);
    EXPECT_TRUE(std::isinf(s.target[0]) && s.target[0] > 0);
    EXPECT_TRUE(std::isinf(s.target[1]) && s.target[1] < 0);
}

TEST(Interpreter, SpeedFollowsReloadedSettings) {
    MachineState s = freshState();
    s.settings.maxMillingSpeed = 150;  // a reload between lines
    interpretEntryLine(s, "G1" + kEnd);
    EXPECT_EQ(s.stepDelayUs, 100);
}

}  // namespace
}  // namespace vorlath
