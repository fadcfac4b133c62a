// Scratch folders, plus the whole-file byte helpers of file_bytes.h, shared by the tests that
// read and write real files (settings, hostile input, the simulator's dry run).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/file_bytes.h"  // readBytes, writeBytes, folderEntries

namespace vorlath::test {

// A fresh folder under the system's temporary folder, named `prefix` plus six random
// characters, removed with everything in it (read-only entries included).
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "vorlath-") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        EXPECT_FALSE(path_.empty());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Names of everything in the folder, sorted.
    std::vector<std::string> entries() const { return folderEntries(path_); }

private:
    std::string path_;
};

}  // namespace vorlath::test
