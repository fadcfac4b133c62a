// Runs a check with the rights of an ordinary user, so that tests of folder permissions
// hold when the test run itself has root's rights (where permission bits stop nothing).
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorlath::test {

// The conventional unprivileged user and group (nobody, nogroup).
inline constexpr uid_t kUnprivilegedId = 65534;

// Without root, runs `check` here. As root, hands `paths` (with everything in them) to user
// and group 65534, then runs `check` in a forked child that has dropped to them: the child
// prints its own failures and reports through its exit status, which fails the test here.
inline void runAsUnprivilegedUser(const std::vector<std::string>& paths,
                                  const std::function<void()>& check) {
    if (::geteuid() != 0) {
        check();
        return;
    }
    namespace fs = std::filesystem;
    for (const std::string& path : paths) {
        ASSERT_EQ(::lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId), 0) << path;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
            ASSERT_EQ(::lchown(entry.path().c_str(), kUnprivilegedId, kUnprivilegedId), 0)
                << entry.path();
        }
    }
    std::fflush(nullptr);  // nothing buffered here is written twice
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
            ::setuid(kUnprivilegedId) != 0) {
            std::fprintf(stderr, "cannot drop to user %u\n", unsigned(kUnprivilegedId));
            std::fflush(nullptr);
            ::_exit(3);
        }
        check();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the check as user 65534 ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check as user 65534 failed (its failures above)";
}

}  // namespace vorlath::test
