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

namespace vorlath::hostile {
namespace {

using Fields = std::array<int32_t, 15>;

Fields fieldsOf(const PortSettings& s) {
    Fields f{};
    f[0] = s.portAddress;
    for (int a = 0; a < 3; ++a) {
        f[static_cast<std::size_t>(1 + 4 * a)] = s.axis[a].stepPin;
        f[static_cast<std::size_t>(2 + 4 * a)] = s.axis[a].dirPin;
        f[static_cast<std::size_t>(3 + 4 * a)] = s.axis[a].invert;
        f[static_cast<std::size_t>(4 + 4 * a)] = s.axis[a].pulsesPerMm;
    }
    f[13] = s.maxFeedSpeed;
    f[14] = s.maxMillingSpeed;
    return f;
}

PortSettings settingsOf(const Fields& f) {
    PortSettings s;
    s.portAddress = f[0];
    for (int a = 0; a < 3; ++a) {
        const auto i = static_cast<std::size_t>(4 * a);
        s.axis[a] = AxisSettings{f[i + 1], f[i + 2], f[i + 3], f[i + 4]};
    }
    s.maxFeedSpeed = f[13];
    s.maxMillingSpeed = f[14];
    return s;
}

constexpr Fields kSampleFields = {888, 2, 3, 0, 400, 4, 5, 0, 400, 6, 7, 0, 400, 600, 300};
constexpr Fields kZero{};
// What the settings hold before a load, so that an untouched field shows.
constexpr Fields kBefore = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15};

constexpr std::size_t kHugeLine = 10 * 1024 * 1024;

// A folder with CNC.ini and the SettingsFile that points at it.
struct CncFolder {
    TempFolder folder;
    SettingsFile file;
    explicit CncFolder(std::string_view bytes) {
        file.programFolder = folder.path();
        writeBytes(path(), bytes);
    }
    std::string path() const { return folder.file("CNC.ini"); }
    std::optional<Fields> load() {
        PortSettings s = settingsOf(kBefore);
        if (!loadPortSettings(file, s)) {
            EXPECT_EQ(fieldsOf(s), kBefore) << "a failed load changed a field";
            return std::nullopt;
        }
        return fieldsOf(s);
    }
};

struct LoadCase {
    const char* name;
    Content content;
    std::optional<Fields> loaded;  // nothing: the load fails and changes no field
};

std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.name; }

std::string binaryBytes() {
    std::string bytes;
    for (int r = 0; r < 8; ++r) {
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    }
    return bytes;
}

std::string header() { return "[" + kSection + "]\r\n"; }

// "[端口" NUL "设置]" and one item.
std::string withNulInName() {
    std::string text = "[";
    text.append(kSection, 0, 4);
    text.push_back('\0');
    text.append(kSection, 4);
    text.append("]\r\n");
    text.append(kKeys[0]);
    text.append("=888\r\n");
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
        {"Binary", binaryBytes(), std::nullopt},
        {"BinaryBeforeTheSection", binaryBytes() + "\r\n" + sample, kSampleFields},
        {"NulInsideAValue", header() + kKeys[0] + "=8" + std::string(1, '\0') + "88\r\n", nul},
        {"NulInsideTheSectionName", withNulInName(), std::nullopt},
        {"TenMegabyteCommentLine", Content("; ", kHugeLine, 'x', "\r\n" + sample), kSampleFields},
        {"TenMegabyteValue", Content(header() + kKeys[4] + "=", kHugeLine, '9', "\r\n"),
         kZero},  // +infinity, which no 32-bit field holds: 0
        // One line to the reader: the header is found, the items behind it on that line
        // are not, so every field is 0 and no axis can move.
        {"CarriageReturnOnly", "[" + kSection + "]\r" + kKeys[4] + "=400\r", kZero},
        {"LineFeedOnly", cncIni(kSampleTexts, "\n"), kSampleFields},
        {"EndsMidNumber", sample.substr(0, sample.size() - 3), cutMidNumber},
        {"EndsMidKey", sample.substr(0, sample.rfind(kKeys[14]) + 6), cutMidKey},
        {"NumbersAtTheEdges",
         cncIni({"1e309", "-0", "nan", "inf", "2147483648", "-2147483649", "4294967296", "1e-309",
                 " 7 ", "0x10", "-400", "400.9", "-3.7", "99999999999999999999", "abc"}),
         Fields{0, 0, 0, 0, INT32_MIN, INT32_MAX, 0, 0, 7, 0, -400, 400, -3, 0, 0}},
        {"PinsAndInvertFlagsOutOfRange",
         cncIni({"888", "10", "-5", "7", "400", "4", "5", "-1", "400", "6", "7", "0", "400", "600",
                 "300"}),
         outOfRange},
        {"EmptyAndAbsentKeys", header() + kKeys[0] + "=\r\n" + kKeys[4] + "=400\r\n", pulses400},
        {"SectionOnly", header(), kZero},
        {"Empty", "", std::nullopt},
    };
}

class SettingsHostileTable : public ::testing::TestWithParam<LoadCase> {};

// The load: what toNumber makes of each value, or nothing changed; the file untouched.
TEST_P(SettingsHostileTable, LoadsAsDefinedAndLeavesTheFile) {
    const LoadCase& c = GetParam();
    const std::string bytes = c.content.bytes();
    CncFolder cnc(bytes);
    EXPECT_EQ(cnc.load(), c.loaded);
    EXPECT_EQ(readBytes(cnc.path()), bytes);
    EXPECT_EQ(cnc.folder.entries(), std::vector<std::string>{"CNC.ini"});
}

// A save of the sample values then loads them, and damages nothing outside the section:
// a file that lacked the section keeps every byte in front of the one it gains.
TEST_P(SettingsHostileTable, SaveLoadsBackAndKeepsTheRest) {
    const LoadCase& c = GetParam();
    const std::string bytes = c.content.bytes();
    CncFolder cnc(bytes);
    cnc.load();
    savePortSettings(cnc.file, kSampleTexts);
    EXPECT_EQ(cnc.load(), kSampleFields);
    const std::string saved = readBytes(cnc.path());
    if (!c.loaded) {
        EXPECT_EQ(saved.substr(0, bytes.size()), bytes);
    }
    EXPECT_EQ(cnc.folder.entries(), std::vector<std::string>{"CNC.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsHostileTable, ::testing::ValuesIn(loadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Installs failing write calls for one scope.
class ScopedWriteCalls {
public:
    explicit ScopedWriteCalls(FileWriteCalls calls)
        : previous_(setFileWriteCalls(std::move(calls))) {}
    ~ScopedWriteCalls() { setFileWriteCalls(std::move(previous_)); }
    ScopedWriteCalls(const ScopedWriteCalls&) = delete;
    ScopedWriteCalls& operator=(const ScopedWriteCalls&) = delete;

private:
    FileWriteCalls previous_;
};

const SettingsTexts kNewTexts = {"956", "9", "8", "1", "320", "7",    "6",  "1",
                                 "320", "5", "4", "1", "320", "1200", "150"};
constexpr Fields kNewFields = {956, 9, 8, 1, 320, 7, 6, 1, 320, 5, 4, 1, 320, 1200, 150};

// A folder that refuses writes. Tests may run as root, where permission bits do not stop
// a write, so the refusal is injected at the writer's system calls (EROFS, as a read-only
// mount answers); without root the folder's permissions are taken away as well.
TEST(UnwritableSettingsFolder, SaveKeepsTheOldFileAndReportsNothing) {
    CncFolder cnc(cncIni(kSampleTexts));
    ASSERT_EQ(cnc.load(), kSampleFields);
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
    EXPECT_EQ(cnc.load(), kSampleFields);

    if (::geteuid() != 0) {
        std::filesystem::permissions(cnc.folder.path(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
        savePortSettings(cnc.file, kNewTexts);
        EXPECT_EQ(readBytes(cnc.path()), before);
        EXPECT_EQ(cnc.folder.entries(), std::vector<std::string>{"CNC.ini"});
    }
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
    reference.load();
    clean.run(reference.file, {FailurePlan::Write, -1}, reference.folder.path());
    const std::string fresh = readBytes(reference.path());
    ASSERT_EQ(reference.load(), kNewFields);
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
        cnc.load();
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
