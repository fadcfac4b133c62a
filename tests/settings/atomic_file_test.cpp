// replaceFileAtomically and the file-level INI service: all or nothing, whatever fails.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "tests/settings/test_files.h"
#include "tests/support/unprivileged.h"
#include "tests/support/write_call_faults.h"

namespace vorlath {
namespace {

using test::readBytes;
using test::ScopedWriteCalls;
using test::TempFolder;
using test::writeBytes;

// stat follows links and returns the file's inode, so a changed inode under the same name shows a
// new file took the name rather than the old one being rewritten in place.
ino_t inodeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_ino;
}

// CRLF line ends and a comment line let the tests see that bytes survive exactly, not just the
// keys.
const std::string kOld = "[S]\r\nK=1\r\n; keep me\r\n";
const std::string kNew = "[S]\r\nK=2\r\n; keep me\r\n[T]\r\nL=3\r\n";

TEST(AtomicReplace, RenamesACompleteTempFileFromTheSameFolderOverTheOldOne) {
    TempFolder folder;
    const std::string path = folder.file("CNC.ini");
    writeBytes(path, kOld);
    const ino_t oldInode = inodeOf(path);
    // An open handle keeps the old inode alive after the rename, so reading it later shows whether
    // the old bytes were ever overwritten.
    FILE* oldHandle = std::fopen(path.c_str(), "rb");  // a reader that opened it before
    ASSERT_NE(oldHandle, nullptr);

    // At the moment of the rename the old file must still be whole and the temporary file
    // must already hold every new byte, beside it in the same folder.
    int renames = 0;
    // Starts from the real system calls and swaps in only rename, so writes, fsync and close reach
    // the disk as usual.
    FileWriteCalls calls = systemFileWriteCalls();
    // The wrapper inspects both files at the instant before the real rename, then performs it, so
    // the checks see the state the rename replaces.
    calls.rename = [&](const char* from, const char* to) {
        ++renames;
        EXPECT_EQ(std::string(to), path);
        // The temporary file must share the target's folder, so the rename stays on one filesystem
        // and swaps the name in a single step.
        EXPECT_EQ(std::filesystem::path(from).parent_path(),
                  std::filesystem::path(path).parent_path());
        EXPECT_EQ(readBytes(to), kOld);
        EXPECT_EQ(readBytes(from), kNew);
        return ::rename(from, to);
    };
    {
        ScopedWriteCalls guard(std::move(calls));
        EXPECT_TRUE(replaceFileAtomically(path, kNew));
    }
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_NE(inodeOf(path), oldInode);  // a new file took the name; the old was not rewritten
    char buffer[256] = {};
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, oldHandle);
    std::fclose(oldHandle);
    EXPECT_EQ(std::string(buffer, got), kOld);  // the earlier reader still sees the old bytes
    // Only the target's name remains, so no temporary file is left behind on success.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"CNC.ini"});
}

// Every system call of a replacement failing in turn: each leaves the old file as it was
// and no temporary file behind. Writes are cut into 4-byte pieces so there are many of them.
TEST(AtomicReplace, AnyFailingCallLeavesTheOldFileByteForByte) {
    TempFolder folder;
    const std::string path = folder.file("CNC.ini");
    enum class Call { Write, Fsync, Close, Rename };
    struct Plan {
        Call call;
        int failAt;  // 0-based index of the failing call of that kind
    };
    std::vector<Plan> plans;
    // Each write is cut to at most 4 bytes, so kNew's 31 bytes take (31 + 3) / 4 = 8 write calls,
    // and each of the 8 is made to fail in its own plan.
    const int writeCalls = static_cast<int>((kNew.size() + 3) / 4);
    for (int i = 0; i < writeCalls; ++i) plans.push_back({Call::Write, i});
    plans.push_back({Call::Fsync, 0});
    plans.push_back({Call::Close, 0});
    plans.push_back({Call::Rename, 0});

    for (const Plan& plan : plans) {
        writeBytes(path, kOld);
        // One counter per call kind, indexed by the enum's value: Write 0, Fsync 1, Close 2,
        // Rename 3.
        int counts[4] = {};
        auto failsNow = [&](Call call) {
            // The counter of the given kind advances on every call, whichever kind the plan
            // targets; only the planned kind's call at index failAt fails.
            return counts[static_cast<int>(call)]++ == plan.failAt && call == plan.call;
        };
        FileWriteCalls calls;
        calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
            if (failsNow(Call::Write)) {
                errno = ENOSPC;  // as on /dev/full
                return -1;
            }
            // Capping each real write at 4 bytes forces the replacement to loop, which yields the
            // many write calls the plans fail one by one.
            return ::write(fd, data, std::min<std::size_t>(size, 4));
        };
        calls.fsync = [&](int fd) {
            if (failsNow(Call::Fsync)) return errno = EIO, -1;
            return ::fsync(fd);
        };
        calls.close = [&](int fd) {
            // The descriptor is really closed before the failure is reported, so a failed close
            // leaks nothing and the temporary file can still be removed.
            const int result = ::close(fd);
            if (failsNow(Call::Close)) return errno = EIO, -1;
            return result;
        };
        calls.rename = [&](const char* from, const char* to) {
            // EXDEV is what rename reports when the two names lie on different filesystems.
            if (failsNow(Call::Rename)) return errno = EXDEV, -1;
            return ::rename(from, to);
        };
        ScopedWriteCalls guard(std::move(calls));
        EXPECT_FALSE(replaceFileAtomically(path, kNew))
            << "call " << static_cast<int>(plan.call) << " #" << plan.failAt;
        EXPECT_EQ(readBytes(path), kOld);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"CNC.ini"});
        if (plan.call == Call::Write) {
            // counts[0] equal to failAt + 1 shows the replacement made no write after the one that
            // failed.
            EXPECT_EQ(counts[0], plan.failAt + 1);  // no write after the failing one
        }
    }
}

TEST(AtomicReplace, ShortWritesAndInterruptionsStillWriteEveryByte) {
    TempFolder folder;
    const std::string path = folder.file("CNC.ini");
    writeBytes(path, kOld);
    int calls = 0;
    FileWriteCalls fake = systemFileWriteCalls();
    fake.write = [&](int fd, const void* data, std::size_t) -> ssize_t {
        // Even-numbered calls are interrupted and odd ones write a single byte, so the 31 bytes
        // need 62 calls and pass only if EINTR is retried and short writes are continued.
        if (calls++ % 2 == 0) return errno = EINTR, -1;
        return ::write(fd, data, 1);
    };
    ScopedWriteCalls guard(std::move(fake));
    EXPECT_TRUE(replaceFileAtomically(path, kNew));
    EXPECT_EQ(readBytes(path), kNew);
}

TEST(AtomicReplace, AWriteThatMakesNoProgressFailsInsteadOfLooping) {
    TempFolder folder;
    const std::string path = folder.file("CNC.ini");
    writeBytes(path, kOld);
    int calls = 0;
    FileWriteCalls fake = systemFileWriteCalls();
    // Every call reports success with zero bytes written: no progress, yet no error either.
    fake.write = [&](int, const void*, std::size_t) -> ssize_t {
        if (++calls > 100) return errno = EIO, -1;  // a writer that loops ends here, failing
        return 0;
    };
    ScopedWriteCalls guard(std::move(fake));
    EXPECT_FALSE(replaceFileAtomically(path, kNew));
    // One call means a write of 0 bytes counts as a failure at once; the 100-call guard only stops
    // a writer that would loop forever.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readBytes(path), kOld);
}

TEST(AtomicReplace, KeepsPermissionsAndFollowsASymbolicLink) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("real"));
    const std::string target = folder.file("real/CNC.ini");
    const std::string link = folder.file("CNC.ini");
    writeBytes(target, kOld);
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, link);

    EXPECT_TRUE(replaceFileAtomically(link, kNew));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(target), kNew);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The link stays a link and only the target in real is replaced, so the folder holding the
    // link gains no new entry.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"CNC.ini", "real"}));
}

// Only a regular file is replaced: what stands at the path, or at the end of its link,
// decides. Every case leaves exactly the folder's own entries behind, nothing else touched.
TEST(AtomicReplace, ReplacesARegularFileOnlyAndTouchesNothingElse) {
    enum class Kind {
        Regular,
        LinkToRegular,
        DanglingLink,
        Fifo,
        LinkToFifo,
        Folder,
        LinkToFolder
    };
    const struct {
        const char* what;
        Kind kind;
        bool replaced;
        int error;
    } cases[] = {
        {"a regular file", Kind::Regular, true, 0},
        {"a link to a regular file: the target", Kind::LinkToRegular, true, 0},
        {"a link that leads nowhere: the link itself", Kind::DanglingLink, true, 0},
        {"a FIFO", Kind::Fifo, false, kNotARegularFile},
        {"a link to a FIFO", Kind::LinkToFifo, false, kNotARegularFile},
        {"a folder", Kind::Folder, false, EISDIR},
        {"a link to a folder", Kind::LinkToFolder, false, EISDIR},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        std::filesystem::create_directory(folder.file("other"));
        const std::string path = folder.file("CNC.ini");
        const std::string target = folder.file("other/thing");
        // Linked kinds build the object at other/thing and put a link to it at CNC.ini; unlinked
        // kinds build the object at CNC.ini itself.
        const bool linked = c.kind == Kind::LinkToRegular || c.kind == Kind::DanglingLink ||
                            c.kind == Kind::LinkToFifo || c.kind == Kind::LinkToFolder;
        const std::string made = linked ? target : path;
        // For a dangling link nothing is made at the target, so the link points to a path that
        // does not exist.
        if (c.kind == Kind::Regular || c.kind == Kind::LinkToRegular) writeBytes(made, kOld);
        if (c.kind == Kind::Fifo || c.kind == Kind::LinkToFifo) ::mkfifo(made.c_str(), 0600);
        if (c.kind == Kind::Folder || c.kind == Kind::LinkToFolder) {
            std::filesystem::create_directory(made);
        }
        if (linked) std::filesystem::create_symlink(target, path);

        // errno is cleared so the check below sees only what the replacement sets.
        errno = 0;
        EXPECT_EQ(replaceFileAtomically(path, kNew), c.replaced) << c.what;
        if (!c.replaced) {
            EXPECT_EQ(errno, c.error) << c.what;
            // Each refusal code used here, kNotARegularFile included, has a non-empty message.
            EXPECT_EQ(replaceFailureText(errno).empty(), false);
        }
        // symlink_status of the made object does not follow links, so it shows the FIFO or folder
        // itself was left as it was.
        const auto status = std::filesystem::symlink_status(made);
        if (c.kind == Kind::Fifo || c.kind == Kind::LinkToFifo) {
            EXPECT_TRUE(std::filesystem::is_fifo(status)) << c.what;
        }
        if (c.kind == Kind::Folder || c.kind == Kind::LinkToFolder) {
            EXPECT_TRUE(std::filesystem::is_directory(status)) << c.what;
        }
        if (c.kind == Kind::DanglingLink) {
            // A dangling link is replaced by a regular file at the link's own name, and its target
            // is never created.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
            EXPECT_FALSE(std::filesystem::exists(target)) << "the link's target is not made";
        }
        if (c.replaced) {
            EXPECT_EQ(readBytes(path), kNew) << c.what;
        }
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"CNC.ini", "other"})) << c.what;
        // The other folder holds thing only when something was made there, which is every linked
        // kind except the dangling link.
        const bool targetKept = c.kind != Kind::DanglingLink && linked;
        EXPECT_EQ(test::folderEntries(folder.file("other")),
                  targetKept ? std::vector<std::string>{"thing"} : std::vector<std::string>{})
            << c.what;
    }
}

TEST(AtomicReplace, AFileWithoutWritePermissionIsNeverReplaced) {
    TempFolder folder;
    const std::string path = folder.file("CNC.ini");
    writeBytes(path, kOld);
    ::chmod(path.c_str(), 0444);  // the folder stays writable: the rename alone would pass
    errno = 0;
    // A file without write permission is refused with EACCES even though the writable folder would
    // let the rename through.
    EXPECT_FALSE(replaceFileAtomically(path, kNew));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(readBytes(path), kOld);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"CNC.ini"});

    ::chmod(path.c_str(), 0644);
    // Once write permission is back the same call succeeds, so the refusal came from the file's
    // mode alone.
    EXPECT_TRUE(replaceFileAtomically(path, kNew));
}

// Owner and group can only be given away with the rights to do so: as root the new file
// gets both back; otherwise the group where the user belongs to it.
TEST(AtomicReplace, KeepsOwnerAndGroupWherePermitted) {
    // Only root may give a file to other owners, so the test is skipped for any other user.
    if (::geteuid() != 0) GTEST_SKIP() << "needs the right to give files away (root)";
    TempFolder folder;
    const std::string path = folder.file("CNC.ini");
    writeBytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    ::chmod(path.c_str(), 0664);
    EXPECT_TRUE(replaceFileAtomically(path, kNew));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(readBytes(path), kNew);
}

TEST(AtomicReplace, ReadOnlyFolderFailsAndKeepsTheFile) {
    TempFolder folder;
    const std::string path = folder.file("CNC.ini");
    writeBytes(path, kOld);
    ::chmod(folder.path().c_str(), 0555);
    // The helper runs the checks as an unprivileged user, since root would ignore the folder's
    // 0555 mode; the access check proves the folder is really not writable.
    test::runAsUnprivilegedUser({folder.path()}, [&] {
        ASSERT_NE(::access(folder.path().c_str(), W_OK), 0);
        EXPECT_FALSE(replaceFileAtomically(path, kNew));
        EXPECT_EQ(readBytes(path), kOld);
    });
    // Checked again as the original user, once the unprivileged run has ended.
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"CNC.ini"});
}

TEST(IniFileService, ReadsWritesAndNeverOverwritesWhatItCannotRead) {
    TempFolder folder;
    const std::string path = folder.file("CNC.ini");
    // A missing file reads as Missing, and any item read from it is empty.
    EXPECT_EQ(readIniFile(path).state, IniFileState::Missing);
    EXPECT_EQ(readIniItem(path, "S", "K"), "");

    ASSERT_TRUE(writeIniItem(path, "S", "K", "5"));  // creates file and section
    EXPECT_EQ(readBytes(path), "[S]\r\nK=5\r\n");
    EXPECT_EQ(listIniSectionNames(path), std::vector<std::string>{"S"});
    EXPECT_EQ(readIniItem(path, "S", "K"), "5");

    // Writing the value the file already has leaves the file alone (same inode).
    const ino_t inode = inodeOf(path);
    // Writing the value the file already holds must not replace it, so its inode stays the same.
    EXPECT_TRUE(writeIniItem(path, "S", "K", "5"));
    EXPECT_EQ(inodeOf(path), inode);

    // Something at the path that cannot be read as a file is never replaced.
    const std::string folderPath = folder.file("dir.ini");
    std::filesystem::create_directory(folderPath);
    EXPECT_EQ(readIniFile(folderPath).state, IniFileState::Unreadable);
    EXPECT_FALSE(writeIniItem(folderPath, "S", "K", "5"));
    EXPECT_TRUE(std::filesystem::is_directory(folderPath));

    // Nor is a FIFO read (it would block) or replaced.
    const std::string fifoPath = folder.file("fifo.ini");
    ASSERT_EQ(::mkfifo(fifoPath.c_str(), 0600), 0);
    EXPECT_EQ(readIniFile(fifoPath).state, IniFileState::Unreadable);
    EXPECT_FALSE(writeIniItem(fifoPath, "S", "K", "5"));
    EXPECT_TRUE(std::filesystem::is_fifo(fifoPath));
}

TEST(IniFileService, BatchWriteIsAllOrNothing) {
    TempFolder folder;
    const std::string path = folder.file("CNC.ini");
    writeBytes(path, kOld);
    // The second item is refused, and the first, valid one is not written either.
    const IniItem refused[] = {{"K", "9"}, {"bad=key", "1"}};
    EXPECT_FALSE(writeIniItems(path, "S", refused));
    EXPECT_EQ(readBytes(path), kOld);

    const IniItem items[] = {{"K", "7"}, {"M", "8"}};
    EXPECT_TRUE(writeIniItems(path, "S", items));
    // The new key M follows the existing K inside section S, and the comment line after them is
    // kept as it was.
    EXPECT_EQ(readBytes(path), "[S]\r\nK=7\r\nM=8\r\n; keep me\r\n");
}

}  // namespace
}  // namespace vorlath
