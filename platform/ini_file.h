// The INI file service: list the sections of a file, read one item, write items.
//
// Works on bytes; names are GBK byte strings, values are the caller's text. What the
// reader accepts, how UTF-8 files are handled and where new keys go: ini_document.h.
// Every write rewrites the whole file through replaceFileAtomically (atomic_file.h), so a
// failed write leaves the old file byte for byte.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_document.h"

namespace vorlath {

enum class IniFileState {
    Missing,     // nothing at the path
    Unreadable,  // something there that is no readable regular file (no permission, a
                 // folder, a FIFO or device, an I/O error)
    Read,        // `document` holds the file
};

struct IniFileRead {
    IniFileState state = IniFileState::Missing;
    IniDocument document;  // empty unless state is Read
};

IniFileRead readIniFile(const std::string& path);

// The file's section names in file order; none when it cannot be read.
std::vector<std::string> listIniSectionNames(const std::string& path);

// The value of `key` in the first section named `section`; empty when the file, the
// section or the key is absent.
std::string readIniItem(const std::string& path, std::string_view section, std::string_view key);

struct IniItem {
    std::string_view key;
    std::string_view value;
};

// Sets every item of `items`, in order, in `section`, creating the file (GBK, CRLF) and the
// section when absent, and replaces the file once, atomically: either all items are
// written or the file is left as it was. False when the file exists but cannot be read
// (it is then never overwritten), a name is refused (IniDocument::setItem), or the
// replacement fails. Writing values the file already holds does not touch it.
bool writeIniItems(const std::string& path, std::string_view section,
                   std::span<const IniItem> items);

bool writeIniItem(const std::string& path, std::string_view section, std::string_view key,
                  std::string_view value);

}  // namespace vorlath
