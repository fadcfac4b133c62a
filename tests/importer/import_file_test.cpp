// Import between files: the output replaces its old content atomically, never the source,
// and a refusal writes nothing. And vorlath-sim's --import command line.
#include "importer/import_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "sim/import_command.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// importFile returns either an ImportResult or an error message; here the old output is
// overwritten, the source bytes are untouched, and the folder holds just the two files.
TEST(ImportFile, WritesTheProgramAndReplacesAnOldOne) {
    TempFolder folder;
    ASSERT_TRUE(writeBytes(folder.file("part.nc"), "G21\nG0 X1 Y2\nM30\n"));
    ASSERT_TRUE(writeBytes(folder.file("part.GC"), "old program\r\n"));
    auto result = importFile(folder.file("part.nc"), folder.file("part.GC"), {});
    ASSERT_TRUE(std::holds_alternative<ImportResult>(result));
    // G21 is dropped, M30 becomes the closing M2, and output lines end in CR LF.
    EXPECT_EQ(readBytes(folder.file("part.GC")), "G0 X1 Y2 Z0\r\nM2\r\n");
    EXPECT_EQ(readBytes(folder.file("part.nc")), "G21\nG0 X1 Y2\nM30\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"part.GC", "part.nc"}));  // no temp
}

// The source is reached through three spellings, its own path, a path with "/./" in it, and a
// symlink, and each must come back as an error message with the source bytes unchanged.
TEST(ImportFile, NeverReplacesTheSource) {
    TempFolder folder;
    const std::string source = folder.file("part.nc");
    ASSERT_TRUE(writeBytes(source, "G0 X1\n"));
    ASSERT_EQ(::symlink(source.c_str(), folder.file("link.GC").c_str()), 0);
    for (const std::string& output :
         {source, folder.path() + "/./part.nc", folder.file("link.GC")}) {
        // Each refusal must leave the source as it was, even after earlier attempts in this loop.
        auto result = importFile(source, output, {});
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << output;
        EXPECT_NE(std::get<std::string>(result).find("is the source itself"), std::string::npos);
        EXPECT_EQ(readBytes(source), "G0 X1\n");
    }
}

TEST(ImportFile, RefusalLeavesTheOutputAlone) {
    TempFolder folder;
    // The second line is an arc in another plane, which the import refuses; the refusal comes
    // inside the ImportResult, not as an error message.
    ASSERT_TRUE(writeBytes(folder.file("part.nc"), "G0 X1\nG18 G2 X0 Z1 I-1\n"));
    ASSERT_TRUE(writeBytes(folder.file("part.GC"), "old\r\n"));
    auto result = importFile(folder.file("part.nc"), folder.file("part.GC"), {});
    ASSERT_TRUE(std::holds_alternative<ImportResult>(result));
    ASSERT_TRUE(std::get<ImportResult>(result).refusal);
    EXPECT_EQ(std::get<ImportResult>(result).refusal->line, 2);
    // A refusal must not touch an existing output file.
    EXPECT_EQ(readBytes(folder.file("part.GC")), "old\r\n");
}

TEST(ImportFile, UnreadableSourceAndUnwritableOutputAreErrors) {
    TempFolder folder;
    // A source that does not exist, a FIFO as the source, and an output in a folder that does not
    // exist must each end in an error message.
    auto missing = importFile(folder.file("none.nc"), folder.file("out.GC"), {});
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_NE(std::get<std::string>(missing).find("cannot read"), std::string::npos);
    ASSERT_EQ(::mkfifo(folder.file("pipe.nc").c_str(), 0600), 0);  // would block a plain open
    // Only checks that an error message comes back, not its wording.
    auto pipe = importFile(folder.file("pipe.nc"), folder.file("out.GC"), {});
    ASSERT_TRUE(std::holds_alternative<std::string>(pipe));
    ASSERT_TRUE(writeBytes(folder.file("part.nc"), "G0 X1\n"));
    auto unwritable = importFile(folder.file("part.nc"), folder.file("no/such/out.GC"), {});
    ASSERT_TRUE(std::holds_alternative<std::string>(unwritable));
    EXPECT_NE(std::get<std::string>(unwritable).find("cannot write"), std::string::npos);
}

// Takes the arguments by value so the tests can pass brace lists directly.
std::variant<ImportCommand, std::string> parse(std::vector<std::string> args) {
    return parseImportCommand(args);
}

TEST(ImportCommandLine, ReadsEveryOption) {
    // --tool-z takes the up height, then the down height, separated by a comma.
    auto parsed = parse({"--import", "a.nc", "--output", "a.GC", "--chord-mm", "0.005", "--tool-z",
                         "3,-0.2", "--units", "inch"});
    ASSERT_TRUE(std::holds_alternative<ImportCommand>(parsed)) << std::get<std::string>(parsed);
    const ImportCommand& command = std::get<ImportCommand>(parsed);
    EXPECT_EQ(command.sourcePath, "a.nc");
    EXPECT_EQ(command.outputPath, "a.GC");
    EXPECT_DOUBLE_EQ(command.options.chordMm, 0.005);
    ASSERT_TRUE(command.options.toolHeights);
    EXPECT_DOUBLE_EQ(command.options.toolHeights->upMm, 3.0);
    EXPECT_DOUBLE_EQ(command.options.toolHeights->downMm, -0.2);
    EXPECT_EQ(command.options.unitsWithoutStatement, SourceUnits::Inches);
}

TEST(ImportCommandLine, RefusesBadValues) {
    // Missing --output, --output with no value, chord tolerances of 0, 1e-3 and 11 (0.005 is
    // accepted above), one height only, a down height above the up height, an unknown unit, an
    // unknown option, and a stray argument.
    const std::vector<std::vector<std::string>> bad = {
        {"--import", "a.nc"},
        {"--import", "a.nc", "--output"},
        {"--import", "a.nc", "--output", "a.GC", "--chord-mm", "0"},
        {"--import", "a.nc", "--output", "a.GC", "--chord-mm", "1e-3"},
        {"--import", "a.nc", "--output", "a.GC", "--chord-mm", "11"},
        {"--import", "a.nc", "--output", "a.GC", "--tool-z", "1"},
        {"--import", "a.nc", "--output", "a.GC", "--tool-z", "-1,2"},
        {"--import", "a.nc", "--output", "a.GC", "--units", "cm"},
        {"--import", "a.nc", "--output", "a.GC", "--scale", "2"},
        {"--import", "a.nc", "--output", "a.GC", "extra"},
    };
    for (const auto& args : bad) {
        // Prints the last argument so a failure shows which case was wrongly accepted.
        EXPECT_TRUE(std::holds_alternative<std::string>(parse(args))) << args.back();
    }
}

TEST(ImportCommandLine, RefusalIsOneStderrLineWithTheLineNumberAndStatusTwo) {
    TempFolder folder;
    ASSERT_TRUE(writeBytes(folder.file("a.nc"), "G0 X1\nM0\nG0 X2\n"));
    const std::vector<std::string> args = {"--import", folder.file("a.nc"), "--output",
                                           folder.file("a.GC")};
    std::ostringstream out, err;
    EXPECT_EQ(runImportCommand(args, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "vorlath-sim: " + folder.file("a.nc") +
                  " line 2: M0 pause in mid-program: turn on program pauses (M0) in machine "
                  "settings → 暂停\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.GC")));
}

// --settings: the machine's switches decide what is kept; settings that cannot be used are
// bad input, and nothing is converted.
TEST(ImportCommandLine, SettingsNameWhatTheMachineStopsFor) {
    TempFolder folder;
    ASSERT_TRUE(writeBytes(folder.file("a.nc"), "G0 X1\nT2 M6\nM0\nG0 X2\n"));
    const std::string section = "[\xB6\xCB\xBF\xDA\xC9\xE8\xD6\xC3]\r\n";  // 端口设置
    // stops.ini sets two switches to 1, and bad.ini sets one switch to 2, which the settings
    // loader rejects.
    ASSERT_TRUE(writeBytes(folder.file("stops.ini"),
                           section + "\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3=1\r\n"  // 程序暂停
                                     "\xBB\xBB\xB5\xB6=1\r\n"));               // 换刀
    ASSERT_TRUE(writeBytes(folder.file("bad.ini"), section + "\xBB\xBB\xB5\xB6=2\r\n"));
    // Each call gets a fresh stdout stream, and takes the stderr stream as an argument so every
    // run's message can be checked on its own.
    const auto run = [&](const std::string& settings, std::ostringstream& err) {
        std::ostringstream out;
        const std::vector<std::string> args = {"--import",   folder.file("a.nc"),
                                               "--output",   folder.file("a.GC"),
                                               "--settings", folder.file(settings)};
        return runImportCommand(args, out, err);
    };
    std::ostringstream err;
    // With both switches on, T2 M6 and M0 are kept, each on a line of its own between the moves.
    EXPECT_EQ(run("stops.ini", err), 0) << err.str();
    EXPECT_EQ(readBytes(folder.file("a.GC")),
              "G0 X1 Y0 Z0\r\nT2 M6\r\nM0\r\nG0 X2 Y0 Z0\r\nM2\r\n");
    // Removed so that the checks below show the refused runs create no output.
    std::filesystem::remove(folder.file("a.GC"));

    std::ostringstream refused, missing;
    EXPECT_EQ(run("bad.ini", refused), 2);
    EXPECT_NE(refused.str().find("is neither 0 nor 1"), std::string::npos) << refused.str();
    // A settings file that cannot be read is bad input too, with the same status 2.
    EXPECT_EQ(run("none.ini", missing), 2);
    EXPECT_NE(missing.str().find("cannot read settings file"), std::string::npos) << missing.str();
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.GC")));
}

}  // namespace
}  // namespace vorlath
