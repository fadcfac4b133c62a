// ProgramCheckJob: the check's thread, its progress, and the window's share of the report.
#include "check/program_check_job.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <variant>

namespace vorlath {

// Both filters keep the input order, so the report's order by line then code carries over.
std::vector<CheckWarning> dangerWarnings(const std::vector<CheckWarning>& warnings) {
    std::vector<CheckWarning> dangers;
    for (const CheckWarning& w : warnings) {
        if (warningInfo(w.code).severity == Severity::Danger) dangers.push_back(w);
    }
    return dangers;
}

std::vector<CheckWarning> infoWarnings(const std::vector<CheckWarning>& warnings) {
    std::vector<CheckWarning> notes;
    for (const CheckWarning& w : warnings) {
        if (warningInfo(w.code).severity == Severity::Info) notes.push_back(w);
    }
    return notes;
}

ProgramCheckJob::ProgramCheckJob(std::string path, const MachineState& startUp,
                                 std::function<void()> finished)
    : path_(std::move(path)),
      startUp_(startUp),
      finished_(std::move(finished)),
      thread_([this] { run(); }) {}

ProgramCheckJob::~ProgramCheckJob() {
    // Cancelling first makes the check stop within kProgressEveryLines lines. A check that has
    // already finished is only joined.
    cancel();
    wait();
}

void ProgramCheckJob::wait() {
    if (thread_.joinable()) thread_.join();
}

CheckedProgram ProgramCheckJob::takeResult() {
    wait();
    // The join makes the thread's writes to result_ visible here. A second call gets a moved-from
    // value.
    return std::move(result_);
}

PreviewPath ProgramCheckJob::takePreview() {
    wait();
    return std::move(preview_);
}

void ProgramCheckJob::run() {
    std::error_code error;
    // On error, file_size returns uintmax_t(-1), which casts to -1. With size not above 0, percent
    // stays at 0.
    const auto size = static_cast<int64_t>(std::filesystem::file_size(path_, error));
    CheckProgress progress;
    progress.cancel = &cancel_;
    progress.everyLines = kProgressEveryLines;
    progress.onProgress = [this, size](int64_t, int64_t bytes) {
        // For example, 5000 of 20000 bytes gives 25. The cap at 100 covers a byte count that runs
        // past the file's size.
        if (size > 0) percent_ = static_cast<int>(std::min<int64_t>(bytes * 100 / size, 100));
    };
    // The starting X/Y position goes in first, so the path begins where the run starts, even with
    // no moves.
    preview_.add(startUp_.position[index(AxisId::X)], startUp_.position[index(AxisId::Y)]);
    progress.onMove = [this](const CheckedMove& move) {
        preview_.add(move.to[0], move.to[1]);
        result_.times.add(move.line, move.elapsedUs);
    };
    auto outcome = checkProgramFile(path_, startUp_, progress);
    // Keeps the last position even when it lies closer than the spacing.
    preview_.finish();
    CheckedProgram& r = result_;
    r.path = path_;
    if (auto* report = std::get_if<ProgramCheckReport>(&outcome)) {
        r.cancelled = report->cancelled;
        // A read error leaves done and cancelled both false, with error set.
        r.done = !report->cancelled;
        r.lines = report->lines;
        r.endLine = report->endLine;
        r.totalUs = report->run.elapsedUs;
        r.dangers = dangerWarnings(report->warnings);
        r.notes = infoWarnings(report->warnings);
    } else {
        r.error = std::get<std::string>(outcome);
    }
    // Runs on the check's thread, after result_ and preview_ are complete.
    if (finished_) finished_();
}

}  // namespace vorlath
