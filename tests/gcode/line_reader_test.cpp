// LineReader: line endings, empty lines, odd bytes and buffer boundaries.
#include "platform/line_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "gcode/program_lines.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

using namespace std::string_literals;

std::vector<std::string> readAll(const std::string& content) {
    const test::TempFolder folder("vorlath-line-reader-");
    const std::string path = folder.file("program.GC");
    test::writeBytes(path, content);
    LineReader reader;
    EXPECT_TRUE(reader.open(path));
    std::vector<std::string> lines;
    std::string line;
    while (reader.readLine(line)) lines.push_back(line);
    EXPECT_EQ(line, "");
    EXPECT_FALSE(reader.readLine(line));  // the end stays the end
    return lines;
}

struct ReaderCase {
    std::string content;
    std::vector<std::string> lines;
};

TEST(LineReader, SplitsAtLineFeedCarriageReturnOrBoth) {
    const std::string longLine(65535, 'x');  // "\r" is the last byte of the first buffer
    const ReaderCase cases[] = {
        {"", {}},
        {"G0 X1\r\nM2\r\n", {"G0 X1", "M2"}},
        {"G0 X1\nM2", {"G0 X1", "M2"}},
        {"\r\n\r\nM2\r\n", {"", "", "M2"}},
        {"G0\rX1\rM2\r", {"G0", "X1", "M2"}},  // an old Mac editor's file
        {"G0\r\rX1", {"G0", "", "X1"}},
        {"G0\n\rX1", {"G0", "", "X1"}},
        {longLine + "\r\nM2\r", {longLine, "M2"}},  // "\r" and "\n" in separate buffers
        {"a\0b\r\n\xff\xfe\r\n"s, {"a\0b"s, "\xff\xfe"}},
        {longLine + "\r\nM2", {longLine, "M2"}},
        {"M2\r\n\r\n", {"M2", ""}},
    };
    for (const ReaderCase& c : cases) EXPECT_EQ(readAll(c.content), c.lines);
}

// A line of megabytes gets its room at once, not by doubling (which holds up to three
// times the line while the text is copied into a buffer twice as large).
TEST(LineReader, LongLineTakesRoomForTheRestOfTheFileOnce) {
    const test::TempFolder folder("vorlath-line-reader-");
    const std::string path = folder.file("long.GC");
    const std::string longLine(3 << 20, 'X');
    test::writeBytes(path, longLine + "\r\nM2\r\n");
    LineReader reader;
    ASSERT_TRUE(reader.open(path));
    std::string line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, longLine);
    EXPECT_LT(line.capacity(), line.size() + (64 << 10));
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "M2");
}

TEST(LineReader, OpensOnlyRegularFiles) {
    const test::TempFolder folder("vorlath-line-reader-");
    const std::string fifo = folder.file("fifo.GC");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    LineReader reader;
    EXPECT_FALSE(reader.open(fifo));  // returns at once: nobody ever writes to it
    EXPECT_FALSE(reader.open(folder.path()));
}

TEST(LineReader, UnopenedReaderReadsNothing) {
    LineReader reader;
    EXPECT_FALSE(reader.open("/nonexistent/vorlath/program.GC"));
    EXPECT_FALSE(reader.isOpen());
    std::string line = "old";
    EXPECT_FALSE(reader.readLine(line));
    EXPECT_EQ(line, "");
}

TEST(ProgramLines, NumbersFromOneAndKeepsEmptyLines) {
    ProgramLines lines;
    EXPECT_FALSE(lines.contains(0));
    EXPECT_FALSE(lines.contains(1));
    lines.append("G0 X1");
    lines.append("");
    lines.append("M2");
    EXPECT_EQ(lines.count(), 3);
    EXPECT_EQ(lines.line(1), "G0 X1");
    EXPECT_EQ(lines.line(2), "");
    EXPECT_EQ(lines.line(3), "M2");
    EXPECT_FALSE(lines.contains(4));
    EXPECT_FALSE(lines.contains(-1));
    lines.clear();
    EXPECT_EQ(lines.count(), 0);
}

// Many lines spill over several blocks, one line is longer than any block: every line
// reads back whole, in order, and views taken early survive later appends.
TEST(ProgramLines, LinesAcrossBlocksReadBackWhole) {
    ProgramLines lines;
    const std::string longLine(3 << 20, 'X');
    std::vector<std::string> expected;
    for (int i = 0; i < 200000; ++i) {
        expected.push_back(
            i == 1000 ? longLine : "G1 X" + std::to_string(i) + " Y-" + std::to_string(i % 977));
        lines.append(expected.back());
    }
    const std::string_view first = lines.line(1);
    lines.append("M2");
    expected.push_back("M2");
    ASSERT_EQ(lines.count(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(first, expected[0]);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(lines.line(static_cast<int32_t>(i + 1)), expected[i]) << "line " << i + 1;
    }
}

// What the lines hold stays near their text: a million 17-byte lines must not cost twice
// their size (one growing buffer does, at the moment it doubles).
TEST(ProgramLines, MemoryStaysNearTheTextLength) {
    ProgramLines lines;
    const std::string line = "G1 X12.345 Y6.789";
    for (int i = 0; i < 1000000; ++i) lines.append(line);
    const double perLine = static_cast<double>(lines.bytesReserved()) / 1e6;
    EXPECT_LT(perLine, line.size() + 6.0);
    lines.clear();
    EXPECT_EQ(lines.bytesReserved(), 0u);
    EXPECT_FALSE(lines.contains(1));
}

}  // namespace
}  // namespace vorlath
