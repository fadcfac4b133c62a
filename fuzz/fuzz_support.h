// Shared pieces of the fuzz targets: a scratch folder, whole-file writes, a machine whose
// clock is virtual and whose step count is capped, and an invariant check that aborts.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/machine/event_pump.h"
#include "core/machine/machine.h"
#include "core/machine/step_display.h"
#include "platform/virtual_counter.h"
#include "tests/support/counting_port.h"
#include "tests/support/file_bytes.h"

namespace vorlath::fuzz {

// A broken invariant is a finding: print it and abort, so libFuzzer saves the input.
#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "fuzz invariant failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                           \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

// One private folder per fuzzing process, on a memory file system where there is one (the
// INI writer flushes every save to the disk), removed at exit. Files written here are
// overwritten by every input.
inline const std::string& scratchFolder() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string* const folder = [] {
        std::string pattern = "/dev/shm/vorlath-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            pattern = (std::filesystem::temp_directory_path() / "vorlath-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return new std::string(pattern);
    }();
    return *folder;
}

// Replaces the file with exactly `bytes`. A fuzz input that never reached its file would
// test stale bytes, so a failed write aborts like a broken invariant.
inline void writeWholeFile(const std::string& path, std::string_view bytes) {
    FUZZ_CHECK(test::writeBytes(path, bytes));
}

// Ends every motion once `stepBudget` steps have been made (counted at each step's position
// report): a move of a billion steps is legal, but a fuzzer must not wait for it.
class BudgetDisplay final : public StepDisplay {
public:
    explicit BudgetDisplay(int64_t stepBudget) : budget_(stepBudget) {}
    void attach(Machine& machine) { machine_ = &machine; }
    int64_t steps = 0;
    bool exhausted() const { return steps >= budget_; }

    void toolAtSteps(int32_t, int32_t, int32_t) override { count(); }
    void zAtMm(double) override { count(); }
    void axisAtMm(AxisId, double) override {}

private:
    void count() {
        if (++steps >= budget_ && machine_ != nullptr) machine_->flags.abortRequested = true;
    }
    int64_t budget_;
    Machine* machine_ = nullptr;
};

// A machine on fakes: no screen, a clock that jumps, a port that counts.
struct FuzzMachine {
    test::CountingPort port;
    VirtualCounter counter;
    BudgetDisplay display;
    NullEventPump pump;
    Machine machine{port, counter, display, pump};

    explicit FuzzMachine(int64_t stepBudget) : display(stepBudget) { display.attach(machine); }
};

}  // namespace vorlath::fuzz
