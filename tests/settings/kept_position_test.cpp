// The kept position: exact round trip, refusal of damaged files, and survival of a kill
// in the middle of its write.
#include "settings/kept_position.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "tests/support/temp_files.h"
#include "tests/support/write_call_faults.h"

namespace vorlath {
namespace {

KeptPosition sample(int32_t x) {
    KeptPosition kept;
    kept.positionSteps = {x, -2147483647 - 1, 7};
    kept.readoutsMm = {0.0, 12.3457, -0.0025};
    kept.programPoint = {0.1f, -3.3333333f, 1e-7f};
    return kept;
}

TEST(KeptPosition, EveryValueComesBackBitForBit) {
    test::TempFolder folder;
    const std::string path = folder.file("sub/position.txt");  // the folder is created
    ASSERT_TRUE(saveKeptPosition(path, sample(123456)));
    EXPECT_EQ(loadKeptPosition(path), sample(123456));
    // The tool a program named comes back; without one the file has no line for it.
    KeptPosition withTool = sample(1);
    withTool.tool = 12;
    ASSERT_TRUE(saveKeptPosition(path, withTool));
    EXPECT_EQ(loadKeptPosition(path), withTool);
    EXPECT_EQ(formatKeptPosition(sample(1)).find("tool"), std::string::npos);
    EXPECT_FALSE(loadKeptPosition(folder.file("none.txt")).has_value());
}

TEST(KeptPosition, ADamagedFileIsNoPosition) {
    const std::string good = formatKeptPosition(sample(5));
    ASSERT_TRUE(parseKeptPosition(good).has_value());
    const std::string cases[] = {
        "",
        good.substr(0, good.size() - 1),                      // last line cut short
        good.substr(0, good.find("program")),                 // a line missing
        good + "extra\n",                                     // trailing rubbish
        "position 1 2\nreadouts 0 0 0\nprogram 0 0 0\n",      // two numbers
        "position 1 2 3\nreadouts 0 nan 0\nprogram 0 0 0\n",  // not finite
        "position 1 2 3\nreadouts 0 0 0\nprogram 0 inf 0\n",
        "position 1 2 9999999999\nreadouts 0 0 0\nprogram 0 0 0\n",  // outside int32
        "readouts 0 0 0\nposition 1 2 3\nprogram 0 0 0\n",           // wrong order
        "position 1,5 2 3\nreadouts 0 0 0\nprogram 0 0 0\n",
        good + "tool\n",  // a tool line without its number
        good + "tool -1\n",
        good + "tool 2x\n",
        good + "tool 2\ntool 3\n",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(parseKeptPosition(text).has_value()) << text;
    }
}

// The child writes the second position and is killed at the chosen system call: the
// file then holds the first position, whole.
TEST(KeptPosition, AKillDuringItsWriteLeavesTheOldPosition) {
    enum class KillAt { HalfWritten, BeforeFsync, BeforeRename };
    for (KillAt at : {KillAt::HalfWritten, KillAt::BeforeFsync, KillAt::BeforeRename}) {
        test::TempFolder folder;
        const std::string path = folder.file(kKeptPositionFileName);
        ASSERT_TRUE(saveKeptPosition(path, sample(1)));

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileWriteCalls calls = systemFileWriteCalls();
            const FileWriteCalls real = calls;
            calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
                if (at == KillAt::HalfWritten) {
                    real.write(fd, data, size / 2);
                    ::raise(SIGKILL);
                }
                return real.write(fd, data, size);
            };
            calls.fsync = [&](int fd) {
                if (at == KillAt::BeforeFsync) ::raise(SIGKILL);
                return real.fsync(fd);
            };
            calls.rename = [&](const char* from, const char* to) {
                if (at == KillAt::BeforeRename) ::raise(SIGKILL);
                return real.rename(from, to);
            };
            setFileWriteCalls(calls);
            saveKeptPosition(path, sample(2));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(loadKeptPosition(path), sample(1));
        // The next orderly exit writes over whatever the kill left behind.
        ASSERT_TRUE(saveKeptPosition(path, sample(3)));
        EXPECT_EQ(loadKeptPosition(path), sample(3));
    }
}

TEST(KeptPosition, RestoreSetsCountersAndProgramPointOnly) {
    MachineState state;
    state.stepDelayUs = 25;
    const KeptPosition kept = sample(42);
    restoreKeptPosition(state, kept);
    EXPECT_EQ(keepPosition(state, kept.readoutsMm), kept);
    for (int a = 0; a < kAxisCount; ++a) EXPECT_EQ(state.start[a], kept.programPoint[a]);
    EXPECT_EQ(state.stepDelayUs, 25);
}

}  // namespace
}  // namespace vorlath
