// Hostile CNC.ini files through loadPortSettings and savePortSettings, a settings folder
// that cannot be written, and saves interrupted at every system call. Defined outcomes:
// the load stores what toNumber makes of each value or changes nothing, it never alters
// the file, and a save leaves either the old file or the new one, never a mixture, never
// a damaged byte outside the section it writes.
#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "settings/settings_file.h"
#include "tests/hostile/hostile_files.h"
#include "tests/support/settings_fields.h"
#include "tests/support/unprivileged.h"
#include "tests/support/write_call_faults.h"

namespace vorlath::hostile {
namespace {

using test::CncFolder;
using test::Fields;
using test::fieldsOf;
using test::kBefore;
using test::ScopedWriteCalls;
using test::settingsOf;

constexpr Fields kSampleFields = {888, 2, 3, 0, 400, 4, 5, 0, 400, 6, 7, 0, 400, 600, 300};
constexpr Fields kZero{};

struct LoadCase {
    const char* name;
    Content content;
    std::optional<Fields> loaded;  // nothing: the load fails and changes no field
};

std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.name; }

// "[端口" NUL "设置]" and one item.
std::string withNulInName() {
    std::string text = "[";
    text.append(test::kSectionGbk.substr(0, 4));
    text.push_back('\0');
    text.append(test::kSectionGbk.substr(4));
    text.append("]\r\n");
    text.append(itemLine(0, "888"));
    return text;
}

std::vector<LoadCase> loadCases() {
    const std::string sample = cncIni(kSampleTexts);
    Fields pulses400 = kZero;
    pulses400[4] = 400;
    Fields nul = kZero;
    nul[0] = 8;
    Fields cutMidNumber = kSampleFields;
    cutMidNumber[14] = 30;
    Fields cutMidKey = kSampleFields;
    cutMidKey[14] = 0;
    Fields outOfRange = kSampleFields;
    outOfRange[1] = 10;
    outOfRange[2] = -5;
    outOfRange[3] = 7;
    outOfRange[7] = -1;
    return {
        {"Binary", bytesWithout("", 8), std::nullopt},
        {"BinaryBeforeTheSection", bytesWithout("", 8) + "\r\n" + sample, kSampleFields},
        {"NulInsideAValue", sectionHeader() + itemLine(0, std::string{'8', '\0', '8', '8'}), nul},
        {"NulInsideTheSectionName", withNulInName(), std::nullopt},
        {"TenMegabyteCommentLine", Content("; ", kHugeLine, 'x', "\r\n" + sample), kSampleFields},
        {"TenMegabyteValue", Content(sectionHeader() + itemLine(4, "", ""), kHugeLine, '9', "\r\n"),
         kZero},  // +infinity, which no 32-bit field holds: 0
        // One line to the reader: the header is found, the items behind it on that line
        // are not, so every field is 0 and no axis can move.
        {"CarriageReturnOnly", sectionHeader("\r") + itemLine(4, "400", "\r"), kZero},
        {"LineFeedOnly", cncIni(kSampleTexts, "\n"), kSampleFields},
        {"EndsMidNumber", sample.substr(0, sample.size() - 3), cutMidNumber},
        {"EndsMidKey", sample.substr(0, sample.rfind(test::kKeysGbk[14]) + 6), cutMidKey},
        {"NumbersAtTheEdges",
         cncIni({"1e309", "-0", "nan", "inf", "2147483648", "-2147483649", "4294967296", "1e-309",
                 " 7 ", "0x10", "-400", "400.9", "-3.7", "99999999999999999999", "abc"}),
         Fields{0, 0, 0, 0, INT32_MIN, INT32_MAX, 0, 0, 7, 0, -400, 400, -3, 0, 0}},
        {"PinsAndInvertFlagsOutOfRange",
         cncIni({"888", "10", "-5", "7", "400", "4", "5", "-1", "400", "6", "7", "0", "400", "600",
                 "300"}),
         outOfRange},
        {"EmptyAndAbsentKeys", sectionHeader() + itemLine(0, "") + itemLine(4, "400"), pulses400},
        {"SectionOnly", sectionHeader(), kZero},
        {"Empty", "", std::nullopt},
    };
}

class SettingsHostileTable : public ::testing::TestWithParam<LoadCase> {};

// The load: what toNumber makes of each value, or nothing changed; the file untouched.
TEST_P(SettingsHostileTable, LoadsAsDefinedAndLeavesTheFile) {
    const LoadCase& c = GetParam();
    const std::string bytes = c.content.bytes();
    CncFolder cnc(bytes);
    EXPECT_EQ(cnc.loadFields(), c.loaded);
    EXPECT_EQ(readBytes(cnc.path()), bytes);
    EXPECT_EQ(cnc.folder.entries(), std::vector<std::string>{"CNC.ini"});
}

// A save of the sample values then loads them, and damages nothing outside the section:
// a file that lacked the section keeps every byte in front of the one it gains.
TEST_P(SettingsHostileTable, SaveLoadsBackAndKeepsTheRest) {
    const LoadCase& c = GetParam();
    const std::string bytes = c.content.bytes();
    CncFolder cnc(bytes);
    cnc.loadFields();
    savePortSettings(cnc.file, kSampleTexts);
    EXPECT_EQ(cnc.loadFields(), kSampleFields);
    const std::string saved = readBytes(cnc.path());
    if (!c.loaded) {
        EXPECT_EQ(saved.substr(0, bytes.size()), bytes);
    }
    EXPECT_EQ(cnc.folder.entries(), std::vector<std::string>{"CNC.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsHostileTable, ::testing::ValuesIn(loadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

const SettingsTexts kNewTexts = {"956", "9", "8", "1", "320", "7",    "6",  "1",
                                 "320", "5", "4", "1", "320", "1200", "150"};
constexpr Fields kNewFields = {956, 9, 8, 1, 320, 7, 6, 1, 320, 5, 4, 1, 320, 1200, 150};

// A folder that refuses writes: first the refusal is injected at the writer's system calls
// (EROFS, as a read-only mount answers), then the folder's permissions are taken away, with
// the save made as an unprivileged user (root's writes ignore permission bits).
TEST(UnwritableSettingsFolder, SaveKeepsTheOldFileAndReportsNothing) {
    CncFolder cnc(cncIni(kSampleTexts));
    ASSERT_EQ(cnc.loadFields(), kSampleFields);
    const std::string before = readBytes(cnc.path());
    {
        FileWriteCalls refusing;
        refusing.write = [](int, const void*, std::size_t) -> ssize_t { return errno = EROFS, -1; };
        refusing.fsync = [](int) { return errno = EROFS, -1; };
        refusing.close = [](int fd) { return ::close(fd), errno = EROFS, -1; };
        refusing.rename = [](const char*, const char*) { return errno = EROFS, -1; };
        ScopedWriteCalls guard(std::move(refusing));
        savePortSettings(cnc.file, kNewTexts);
    }
    EXPECT_EQ(readBytes(cnc.path()), before);
    EXPECT_EQ(cnc.folder.entries(), std::vector<std::string>{"CNC.ini"});
    EXPECT_EQ(cnc.loadFields(), kSampleFields);

    test::runAsUnprivilegedUser({cnc.folder.path()}, [&] {
        std::filesystem::permissions(cnc.folder.path(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
        savePortSettings(cnc.file, kNewTexts);
        EXPECT_EQ(readBytes(cnc.path()), before);
        EXPECT_EQ(cnc.folder.entries(), std::vector<std::string>{"CNC.ini"});
    });
    EXPECT_EQ(readBytes(cnc.path()), before);
    EXPECT_EQ(cnc.folder.entries(), std::vector<std::string>{"CNC.ini"});
}

// A "folder" that is a regular file: nothing can be read or written under it.
TEST(UnwritableSettingsFolder, AFileInPlaceOfTheFolderIsNeitherReadNorWritten) {
    TempFolder folder;
    writeBytes(folder.file("not-a-folder"), "x");
    SettingsFile file;
    file.programFolder = folder.file("not-a-folder");
    PortSettings settings = settingsOf(kBefore);
    EXPECT_FALSE(loadPortSettings(file, settings));
    EXPECT_EQ(fieldsOf(settings), kBefore);
    savePortSettings(file, kNewTexts);
    EXPECT_EQ(readBytes(folder.file("not-a-folder")), "x");
}

// The calls of one save, numbered per kind, with the one that fails.
struct FailurePlan {
    enum Call { Write, Fsync, Close, Rename } call;
    int failAt;  // 0-based number of the failing call of that kind; -1: none fails
};

// Saves the new values with every write cut to one byte, so each byte boundary is a
// point where the save can stop. At the failing call a second reader loads CNC.ini: what
// the controller would see if the save died right there.
struct InterruptedSave {
    int writes = 0;
    bool failed = false;
    std::optional<Fields> seenAtFailure;

    void run(SettingsFile& file, const FailurePlan& plan, const std::string& folder) {
        int counts[4] = {};
        const auto failsNow = [&, folder](FailurePlan::Call call) {
            const bool fail = call == plan.call && counts[call] == plan.failAt;
            ++counts[call];
            if (fail) {
                failed = true;
                SettingsFile reader;
                reader.programFolder = folder;
                PortSettings seen;
                if (loadPortSettings(reader, seen)) seenAtFailure = fieldsOf(seen);
            }
            return fail;
        };
        FileWriteCalls calls;
        calls.write = [&](int fd, const void* data, std::size_t) -> ssize_t {
            ++writes;
            if (failsNow(FailurePlan::Write)) return errno = ENOSPC, -1;
            return ::write(fd, data, 1);
        };
        calls.fsync = [&](int fd) {
            return failsNow(FailurePlan::Fsync) ? (errno = EIO, -1) : ::fsync(fd);
        };
        calls.close = [&](int fd) {
            const int result = ::close(fd);
            return failsNow(FailurePlan::Close) ? (errno = EIO, -1) : result;
        };
        calls.rename = [&](const char* from, const char* to) {
            return failsNow(FailurePlan::Rename) ? (errno = EXDEV, -1) : ::rename(from, to);
        };
        ScopedWriteCalls guard(std::move(calls));
        savePortSettings(file, kNewTexts);
    }
};

TEST(InterruptedSave, EveryFailingCallLeavesTheOldFileNeverAMixture) {
    // The sample file with a second section and a comment that must survive every save.
    const std::string old =
        "; machine of the back room\r\n" + cncIni(kSampleTexts) + "[other]\r\nkeep=me\r\n";

    // One clean save first: how many writes a save makes, and what the new file is.
    InterruptedSave clean;
    CncFolder reference(old);
    reference.loadFields();
    clean.run(reference.file, {FailurePlan::Write, -1}, reference.folder.path());
    const std::string fresh = readBytes(reference.path());
    ASSERT_EQ(reference.loadFields(), kNewFields);
    ASSERT_GT(clean.writes, 100);
    EXPECT_EQ(fresh.substr(0, 28), old.substr(0, 28));
    EXPECT_NE(fresh.find("[other]\r\nkeep=me\r\n"), std::string::npos);

    std::vector<FailurePlan> plans;
    for (int i = 0; i < clean.writes; ++i) plans.push_back({FailurePlan::Write, i});
    plans.push_back({FailurePlan::Fsync, 0});
    plans.push_back({FailurePlan::Close, 0});
    plans.push_back({FailurePlan::Rename, 0});

    for (const FailurePlan& plan : plans) {
        CncFolder cnc(old);
        cnc.loadFields();
        InterruptedSave save;
        save.run(cnc.file, plan, cnc.folder.path());
        SCOPED_TRACE("failing call kind " + std::to_string(plan.call) + " number " +
                     std::to_string(plan.failAt));
        ASSERT_TRUE(save.failed);
        EXPECT_EQ(readBytes(cnc.path()), old);
        EXPECT_EQ(cnc.folder.entries(), std::vector<std::string>{"CNC.ini"});
        EXPECT_EQ(save.seenAtFailure, kSampleFields);
        // The next save, undisturbed, completes.
        savePortSettings(cnc.file, kNewTexts);
        EXPECT_EQ(readBytes(cnc.path()), fresh);
    }
}

}  // namespace
}  // namespace vorlath::hostile
