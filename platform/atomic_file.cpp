// Temporary file, fsync, rename: the atomic replacement behind every INI write.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

namespace vorlath {

namespace {

FileWriteCalls& installedCalls() {
    static FileWriteCalls calls = systemFileWriteCalls();
    return calls;
}

// Refuses what is there with errno: EISDIR for a directory, kNotARegularFile for a device,
// FIFO or socket.
std::optional<std::string> refuseKind(const struct stat& info) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile;
    return std::nullopt;
}

// The file to replace: `path` itself when it is a regular file or nothing yet (or a link
// that leads nowhere: the link is replaced), the file a symbolic link at `path` leads to
// when that is a regular file. Nothing (errno set) for anything else.
std::optional<std::string> replaceableTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return path;  // nothing there yet
    if (!S_ISLNK(info.st_mode)) {
        return S_ISREG(info.st_mode) ? std::optional(path) : refuseKind(info);
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        if (errno == ENOENT) return path;  // a link that leads nowhere
        return std::nullopt;               // a loop, or a folder on the way refused
    }
    if (::stat(resolved, &info) != 0) return std::nullopt;
    return S_ISREG(info.st_mode) ? std::optional<std::string>(resolved) : refuseKind(info);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

struct TempFile {
    std::string path;
    int fd = -1;
};

// Creates "<path>.tmp.<pid>.<n>" exclusively; mode 0666 less the umask, as a new file
// would get. Nothing when the folder refuses.
std::optional<TempFile> createTempBeside(const std::string& path) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempFile temp;
        temp.path = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd >= 0) return temp;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool writeAll(const FileWriteCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;  // 0 would loop forever: treat as a failure
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Write, flush and close the temporary file; the descriptor is closed in every case.
bool fillTemp(const FileWriteCalls& calls, int fd, std::string_view bytes) {
    bool ok = writeAll(calls, fd, bytes) && calls.fsync(fd) == 0;
    ok = calls.close(fd) == 0 && ok;
    return ok;
}

// Makes the rename itself durable. Best effort: the new file is in place either way.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileWriteCalls systemFileWriteCalls() {
    return FileWriteCalls{
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
    };
}

FileWriteCalls setFileWriteCalls(FileWriteCalls calls) {
    FileWriteCalls previous = std::move(installedCalls());
    installedCalls() = std::move(calls);
    return previous;
}

bool mayReplaceFile(const std::string& path, const struct ::stat& info) {
    if (::geteuid() == 0) return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ::access(path.c_str(), W_OK) == 0;
}

std::string replaceFailureText(int error) {
    return error == kNotARegularFile ? "not a regular file" : std::strerror(error);
}

bool replaceFileAtomically(const std::string& path, std::string_view bytes) {
    const std::optional<std::string> replaceable = replaceableTarget(path);
    if (!replaceable) return false;
    const std::string& target = *replaceable;
    struct stat old {};
    const bool hadFile = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (hadFile && !mayReplaceFile(target, old)) {
        errno = EACCES;
        return false;
    }

    std::optional<TempFile> temp = createTempBeside(target);
    if (!temp) return false;
    if (hadFile) {
        // Keep the old file's owner and group where allowed: a user who does not own the
        // file may still give the new one its group. Then its permission bits (after the
        // change of owner, which may clear set-id bits). Failures here only change who
        // may read the new file, so they do not stop the save.
        if (::fchown(temp->fd, old.st_uid, old.st_gid) != 0) {
            (void)::fchown(temp->fd, static_cast<uid_t>(-1), old.st_gid);
        }
        (void)::fchmod(temp->fd, old.st_mode & 07777);
    }
    const FileWriteCalls& calls = installedCalls();
    if (!fillTemp(calls, temp->fd, bytes) ||
        calls.rename(temp->path.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp->path.c_str());
        errno = error;
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

}  // namespace vorlath
