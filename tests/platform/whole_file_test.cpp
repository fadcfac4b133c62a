// readWholeFile: the whole file up to the bound, and errno for each refusal.
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

using test::TempFolder;

TEST(WholeFile, ReadsUpToTheBoundAndSaysWhyItRefuses) {
    TempFolder folder;
    const std::string bytes(70000, 'x');  // more than one read's buffer
    ASSERT_TRUE(test::writeBytes(folder.file("a"), bytes));
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);

    std::string read = "kept:";
    ASSERT_TRUE(readWholeFile(folder.file("a"), read, bytes.size()));
    EXPECT_EQ(read, "kept:" + bytes);  // appended, the bound counts only the file

    struct Refusal {
        const char* name;
        std::size_t maxBytes;
        int error;
    };
    for (const Refusal& r :
         {Refusal{"a", bytes.size() - 1, EFBIG}, Refusal{"missing", kAnyFileSize, ENOENT},
          Refusal{"fifo", kAnyFileSize, EINVAL}}) {
        std::string out;
        errno = 0;
        EXPECT_FALSE(readWholeFile(folder.file(r.name), out, r.maxBytes)) << r.name;
        EXPECT_EQ(errno, r.error) << r.name;
    }
}

}  // namespace
}  // namespace vorlath
