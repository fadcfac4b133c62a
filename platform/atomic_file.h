// Replacing a file's whole content so that readers see either the old bytes or the new,
// never a mixture, a truncated file or nothing.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vorlath {

// The system calls replaceFileAtomically makes after the temporary file is open. Each has
// the signature and the error convention (-1 and errno) of its POSIX namesake; `close`
// must release the descriptor even when it reports failure, as POSIX close does on Linux.
// Tests install failing versions to stand for a full disk, an I/O error or a refused
// rename; `write` may also return short counts, which the writer must cope with.
struct FileWriteCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
};

// The real system calls.
FileWriteCalls systemFileWriteCalls();

// Installs `calls` for every later replacement and returns the ones in force before.
// Single-threaded use only (the program and its tests are).
FileWriteCalls setFileWriteCalls(FileWriteCalls calls);

// Writes `bytes` to a new temporary file beside `path` (same folder, so same file system),
// flushes it to the disk, gives it the old file's permission bits, and renames it over
// `path`. Only a regular file is ever replaced: a symbolic link at `path` is followed when it
// leads to a regular file (its target is replaced, the link stays); a link that leads
// nowhere is itself replaced by a regular file; a directory, device, FIFO or socket at
// `path` or at the end of its link is refused (errno kNotARegularFile, or EISDIR for a
// directory) before anything in any folder is touched.
// Returns false, with errno saying why, when any step fails; the old file is then untouched
// and the temporary file removed. The folder needs write permission, and an existing file
// must be writable too (see mayReplaceFile): the rename would otherwise bypass the file's
// own permission. The new file keeps the old one's mode and, as far as the process may
// set them, its group and owner.
bool replaceFileAtomically(const std::string& path, std::string_view bytes);

// The errno of a refused replacement of something that is not a regular file.
inline constexpr int kNotARegularFile = EINVAL;

// A few words on a failed replacement's errno: "not a regular file" for kNotARegularFile,
// the system's text otherwise.
std::string replaceFailureText(int error);

// Whether an existing file with status `info` at `path` may be replaced: for an ordinary
// user, whether it may write the file (access W_OK); for root, who may write anything,
// whether the mode has any write bit, so that a file made read-only stays so.
bool mayReplaceFile(const std::string& path, const struct ::stat& info);

}  // namespace vorlath
