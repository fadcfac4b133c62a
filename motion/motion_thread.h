// The motion thread: runs every motion (program runs, direct entry, jogs, return to origin)
// away from the window, and takes the window's commands between a program's lines and at a
// job's end, never inside a step.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "core/machine/machine.h"
#include "motion/command_channel.h"

namespace vorlath {

// What a job does; it only changes how the commands still queued at its end are settled.
enum class MotionJob : uint8_t { Program, Entry, Jog, Origin, Claim, PortTest, Home, TouchOff };

struct JobEnd {
    MotionJob job = MotionJob::Claim;
    uint64_t id = 0;
    bool emergencyStopped = false;          // ended by emergencyStop()
    bool aborted = false;                   // ended by abort() or a termination signal
    InputStop inputStop = InputStop::None;  // ended by the E-stop or a limit switch
};

// Ownership of the machine: while a job runs (from submit() until its jobEnded hook has
// been called) the Machine and whatever the job's body reaches belong to the motion thread;
// otherwise they belong to the window thread, which may read and change them directly. The
// hand-over goes through a mutex, so each side sees all the other wrote.
//
// The thread is the machine's EventPump: the program runner calls processPendingEvents after
// every line, which costs two atomic loads unless a command is pending. Inside a step only
// flags are read: the immediate stop, abort and pause set the machine's flags directly (a
// termination signal's handler raises abortRequested too, see raiseOnTermination), and the
// step loops read them before each step. The motion thread never waits for the window.
class MotionThread final : public EventPump {
public:
    struct Hooks {
        // Motion thread, after each job, once the machine is the window's again.
        std::function<void(const JobEnd&)> jobEnded;
        // Motion thread, before each job's body (outside any step).
        std::function<void()> jobStarting;
        // Motion thread: the port address in force has changed (or was never claimed).
        // Claims it here, on the thread that writes: direct I/O access is per thread.
        std::function<void(int32_t portAddress)> claimPort;
        // Motion thread, once, before the first job (real-time options).
        std::function<void()> threadStarted;
        // Motion thread, about every kIdlePollMs while no job runs, when set: the inputs
        // are read then, so an E-stop or a limit shows while the machine stands still.
        std::function<void()> idlePoll;
        // Motion thread: the settings the machine now runs with (at each job's start and
        // when new ones arrive during it), for a simulated machine behind the port.
        std::function<void(const PortSettings&)> settingsSeen;
    };

    static constexpr int kIdlePollMs = 20;

    explicit MotionThread(Hooks hooks = {});
    ~MotionThread() override;
    MotionThread(const MotionThread&) = delete;
    MotionThread& operator=(const MotionThread&) = delete;

    // Starts the thread for `machine`, whose pump must be this object.
    void start(Machine& machine);
    // Ends any motion at its next step, ends the thread and joins it. Idempotent.
    void stop();

    // Window thread. Runs `body` on the motion thread as one job. The caller keeps to one
    // job at a time (it waits for jobEnded); returns the job's id.
    uint64_t submit(MotionJob job, std::function<void(Machine&)> body);
    // Commands for the running job. None acts inside a step:
    //   settings  in force when the job has ended (a rate changed mid-move would break the
    //             move's plan); the port is claimed then;
    //   scale     likewise, from the first move after the job;
    //   stop      end the run after its current line (stopRequested = 1), taken at the line's
    //             end; left over after any other motion, pending for the next Start.
    // Settings and scale keep only their newest value. False when no job runs (the machine
    // is then the caller's to change directly).
    bool postSettings(const PortSettings& settings);
    bool postScale(float scale);
    bool postStop();
    // Ends the job `id` (if it is still running) at its next step boundary: the step in
    // progress completes its pulse, and the program's start and target are set to where
    // the tool is.
    void emergencyStop(uint64_t id);
    // Pauses the job `id` (if it is still running) at its next step boundary: a move part-way
    // is held (Machine::held) and the job ends, to be resumed by a later job.
    void pause(uint64_t id);
    // Every motion, now and later, ends at its next step (the window is closing).
    void abort();
    // Asked at each job's start and after every program line whether a signal handler wants
    // the program to end; true is treated as abort(). A motion under way is ended at its next
    // step by the flag the handler raises (raiseOnTermination). Call before start().
    void watchTermination(bool (*requested)()) { termination_ = requested; }

    // EventPump: motion thread, after every program line.
    void processPendingEvents() override;

private:
    enum class Phase { DuringJob, AtJobEnd };

    bool aborting() const;
    void loop();
    void runJob(MotionJob job, uint64_t id, const std::function<void(Machine&)>& body);
    void claimIfNeeded();
    void startInputs(Machine& machine, MotionJob job);

public:
    // Motion thread: tells hooks().settingsSeen, if any.
    void tellSettings(const PortSettings& settings) {
        if (hooks_.settingsSeen) hooks_.settingsSeen(settings);
    }

private:
    // Runs what the channel holds that may act now: during a job only Stop; at its end the
    // settings and the scale too.
    void runCommands(Phase phase, MotionJob job);
    void settleQueuedCommands(MotionJob job);
    void placeProgramAtTool();
    // Window thread: `send` puts the command in the channel while a job runs, under the
    // lock that hands the machine over.
    template <class Send>
    bool postIfRunning(Send&& send);

    Hooks hooks_;
    Machine* machine_ = nullptr;
    std::thread thread_;

    // Job hand-over (window -> motion) and the running flag that post() checks.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void(Machine&)> pendingBody_;
    MotionJob pendingJob_ = MotionJob::Claim;
    uint64_t pendingId_ = 0;
    bool hasPending_ = false;
    bool jobRunning_ = false;
    bool quit_ = false;
    uint64_t lastId_ = 0;  // window thread

    // Attention between lines and at a job's end.
    CommandChannel commands_;
    std::atomic<bool> abort_{false};
    std::atomic<uint64_t> emergencyJob_{0};  // the job the immediate stop is for
    std::atomic<uint64_t> pauseJob_{0};      // the job the pause is for
    bool (*termination_)() = nullptr;

    // Motion thread only.
    MotionJob runningJob_ = MotionJob::Claim;
    bool claimed_ = false;
    int32_t claimedAddress_ = 0;
};

}  // namespace vorlath
