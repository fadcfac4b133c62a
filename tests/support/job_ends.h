// The window's side of a motion session in tests: the job ends the motion thread reports,
// carried over to the test thread as the window's event loop carries them, and a file
// dialog that chooses a given path.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "gcode/program_file_controls.h"
#include "motion/motion_thread.h"

namespace vorlath::test {

class JobEnds {
public:
    // The hooks to build the session with; this object must outlive its motion thread.
    MotionThread::Hooks hooks() {
        MotionThread::Hooks h;
        h.jobEnded = [this](const JobEnd& end) {
            std::lock_guard lock(mutex_);
            ends_.push_back(end);
            ended_.notify_all();
        };
        return h;
    }
    // Waits for the next job end, in the order they came.
    JobEnd next() {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [&] { return !ends_.empty(); });
        const JobEnd end = ends_.front();
        ends_.pop_front();
        return end;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    std::deque<JobEnd> ends_;
};

// The open dialog's answer: always `path`; the canvas is not there to clear. `whileOpen`,
// when set, runs before the answer, as the window's events do while the modal dialog is up.
struct ChosenFile final : ProgramFileControls {
    explicit ChosenFile(std::string chosen) : path(std::move(chosen)) {}
    std::optional<std::string> chooseProgramFile() override {
        if (whileOpen) whileOpen();
        return path;
    }
    void clearCanvas() override {}
    std::string path;
    std::function<void()> whileOpen;
};

}  // namespace vorlath::test
