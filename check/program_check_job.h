// The check of one opened program on a thread of its own, as the window runs it: progress,
// cancel, and what the window keeps of the report (the danger warnings, the time table,
// the preview path).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "check/line_time_table.h"
#include "check/preview_path.h"
#include "check/program_check.h"
#include "core/machine/machine_state.h"

namespace vorlath {

// What the check of one program left for the window.
struct CheckedProgram {
    std::string path;
    bool done = false;       // a report came back, not cancelled
    bool cancelled = false;  // stopped by 取消
    std::string error;       // the file could not be read
    int64_t lines = 0;
    int32_t endLine = 0;
    int64_t totalUs = 0;
    std::vector<CheckWarning> dangers;  // the warnings of severity danger, by line
    std::vector<CheckWarning> notes;    // the others (severity info), by line
    LineTimeTable times;
};

// The warnings of severity danger among `warnings`, in their order.
std::vector<CheckWarning> dangerWarnings(const std::vector<CheckWarning>& warnings);
// The warnings of severity info among `warnings`, in their order.
std::vector<CheckWarning> infoWarnings(const std::vector<CheckWarning>& warnings);

// Checks the program at `path` from `startUp` on its own thread, started by the
// constructor. `finished` is called once on that thread when the result is complete
// (done, cancelled or failed); the owner then calls takeResult and takePreview on its own
// thread. Destroying the job cancels the check and waits for its thread (it sees the
// cancel within kProgressEveryLines lines).
class ProgramCheckJob {
public:
    static constexpr int32_t kProgressEveryLines = 4096;  // also how soon a cancel is seen

    ProgramCheckJob(std::string path, const MachineState& startUp, std::function<void()> finished);
    ~ProgramCheckJob();
    ProgramCheckJob(const ProgramCheckJob&) = delete;
    ProgramCheckJob& operator=(const ProgramCheckJob&) = delete;

    // Any thread.
    void cancel() { cancel_ = true; }
    // Share of the file's bytes read so far, 0..100; any thread.
    int percent() const { return percent_.load(); }

    // After `finished`: waits for the thread's end and hands over what it found.
    CheckedProgram takeResult();
    PreviewPath takePreview();

private:
    void run();
    void wait();

    std::atomic<bool> cancel_{false};
    std::atomic<int> percent_{0};
    const std::string path_;
    const MachineState startUp_;
    const std::function<void()> finished_;
    CheckedProgram result_;  // the thread's until it ends
    PreviewPath preview_;    // the thread's until it ends
    std::thread thread_;     // last: starts once every member above exists
};

}  // namespace vorlath
