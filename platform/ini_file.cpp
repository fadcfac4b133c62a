// Reading whole INI files from disk and writing them back atomically.
#include "platform/ini_file.h"

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/whole_file.h"

namespace vorlath {

IniFileRead readIniFile(const std::string& path) {
    IniFileRead result;
    std::string bytes;
    if (!readWholeFile(path, bytes, kAnyFileSize)) {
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
