// readWholeFile: one bounded reader for the INI files and the importer's sources.
#include "platform/whole_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.h"

namespace vorlath {

bool readWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    const int fd = openRegularFileForReading(path);
    if (fd < 0) return false;
    // The limit counts only bytes appended by this call; what `bytes` already held does not count.
    const std::size_t start = bytes.size();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // Written as a subtraction so kAnyFileSize cannot overflow the sum: with maxBytes 100 and
        // 90 read, a chunk of 20 exceeds the 10 left, and it is not appended.
        if (static_cast<std::size_t>(got) > maxBytes - (bytes.size() - start)) {
            errno = EFBIG;
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    // close may change errno, so the value from read, or EFBIG, is kept for the caller.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

}  // namespace vorlath
