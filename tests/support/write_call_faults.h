// Replacement system calls for the atomic file writer, installed for one scope: how the
// settings and hostile-input tests make a save fail at a chosen call.
#pragma once

#include <utility>

#include "platform/atomic_file.h"

namespace vorlath::test {

// Installs `calls` for the life of the guard and puts the previous ones back after it.
class ScopedWriteCalls {
public:
    explicit ScopedWriteCalls(FileWriteCalls calls)
        : previous_(setFileWriteCalls(std::move(calls))) {}
    ~ScopedWriteCalls() { setFileWriteCalls(std::move(previous_)); }
    ScopedWriteCalls(const ScopedWriteCalls&) = delete;
    ScopedWriteCalls& operator=(const ScopedWriteCalls&) = delete;

private:
    FileWriteCalls previous_;
};

}  // namespace vorlath::test
