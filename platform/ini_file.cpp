// Reading whole INI files from disk and writing them back atomically.
#include "platform/ini_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

namespace vorlath {

namespace {

// Reads the whole file; false (with errno kept) when it cannot be opened or read. Only a
// regular file is read: a FIFO or a device at the path would block or never end, so it is
// refused (errno EINVAL, see regular_file.h).
bool readAll(const std::string& path, std::string& bytes) {
    const int fd = openRegularFileForReading(path);
    if (fd < 0) return false;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

}  // namespace

IniFileRead readIniFile(const std::string& path) {
    IniFileRead result;
    std::string bytes;
    if (!readAll(path, bytes)) {
        result.state = errno == ENOENT ? IniFileState::Missing : IniFileState::Unreadable;
        return result;
    }
    result.state = IniFileState::Read;
    result.document = IniDocument(std::move(bytes));
    return result;
}

std::vector<std::string> listIniSectionNames(const std::string& path) {
    return readIniFile(path).document.sectionNames();
}

std::string readIniItem(const std::string& path, std::string_view section, std::string_view key) {
    return readIniFile(path).document.item(section, key);
}

bool writeIniItems(const std::string& path, std::string_view section,
                   std::span<const IniItem> items) {
    if (items.empty()) return true;
    IniFileRead file = readIniFile(path);
    if (file.state == IniFileState::Unreadable) return false;
    const std::string before = file.document.bytes();
    for (const IniItem& item : items) {
        if (!file.document.setItem(section, item.key, item.value)) return false;
    }
    if (file.state == IniFileState::Read && file.document.bytes() == before) return true;
    return replaceFileAtomically(path, file.document.bytes());
}

bool writeIniItem(const std::string& path, std::string_view section, std::string_view key,
                  std::string_view value) {
    const IniItem item{key, value};
    return writeIniItems(path, section, std::span<const IniItem>(&item, 1));
}

}  // namespace vorlath
