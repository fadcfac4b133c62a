// vorlath-sim refuses settings whose keys after the fifteen hold a value the machine must
// not run with: exit status 2, one line on stderr naming the key, nothing on stdout, for
// the run, the check and the simulated machine's homing alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hostile/hostile_files.h"
#include "tests/support/refused_keys.h"

namespace vorlath::hostile {
namespace {

TEST(SimRefusedKeys, EachRefusedValueEndsWithStatusTwoAndTheKeyNamed) {
    for (const test::RefusedKey& c : test::kRefusedKeys) {
        TempFolder folder;
        writeBytes(folder.file("CNC.ini"), cncIni(kSampleTexts) + std::string(c.lines));
        writeBytes(folder.file("program.GC"), "G0 X1\r\nM2\r\n");
        writeBytes(folder.file("machine.txt"), "x_min = -10\r\n");
        const std::string settings = folder.file("CNC.ini");
        const std::vector<std::vector<std::string>> commands = {
            {"--settings", settings, folder.file("program.GC")},
            {"--settings", settings, "--check", folder.file("program.GC")},
            {"--machine", folder.file("machine.txt"), "--settings", settings, "--home"},
        };
        for (const auto& args : commands) {
            const ProcessResult run = runProcess(VORLATH_SIM_PATH, args, folder);
            EXPECT_EQ(run.exitStatus, 2) << c.lines << args[2];
            EXPECT_NE(run.err.find(std::string(c.key) + "="), std::string::npos)
                << c.lines << run.err;
            EXPECT_TRUE(run.out.empty()) << c.lines << run.out;
        }
    }
}

}  // namespace
}  // namespace vorlath::hostile
