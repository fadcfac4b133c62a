// The motion thread: runs every motion (program runs, direct entry, jogs, return to origin)
// away from the window, and takes the window's commands at step boundaries.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "core/machine.h"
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
// The thread is the machine's EventPump: every step calls processPendingEvents, which
// costs two atomic loads unless a command is pending. The immediate stop and
// abort set the machine's abortRequested directly, which the step loops read before each
// step. The motion thread never waits for the window.
class MotionThread final : public EventPump {
public:
    struct Hooks {
        // Motion thread, after each job, once the machine is the window's again.
        std::function<void(const JobEnd&)> jobEnded;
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
    // Commands for the running job, taken at its next step boundary or line end, or at its
    // end, with the meaning a window handler had when it ran nested inside a step:
    //   settings  the port settings from the next step, the speeds from the next G word;
    //   scale     the G-code scale from the next move;
    //   stop      end the run after its current line (stopRequested = 1);
    //   jog       jogAxis nested in the running step, in the order given.
    // Settings and scale keep only their newest value. False when no job runs (the machine
    // is then the caller's to change directly), or for a jog when the FIFO is full.
    bool postSettings(const PortSettings& settings);
    bool postScale(float scale);
    bool postStop();
    bool postJog(const JogCommand& jog);
    // Ends the job `id` (if it is still running) at its next step boundary: the step in
    // progress completes its pulse, and the program's start and target are set to where
    // the tool is.
    void emergencyStop(uint64_t id);
    // Pauses the job `id` (if it is still running) at its next step boundary: a move part-way
    // is held (Machine::held) and the job ends, to be resumed by a later job.
    void pause(uint64_t id);
    // Every motion, now and later, ends at its next step (the window is closing).
    void abort();
    // Asked at every step boundary whether a signal handler wants the program to end;
    // true is treated as abort(). Call before start().
    void watchTermination(bool (*requested)()) { termination_ = requested; }
    // Jog commands posted and not yet run or dropped.
    int outstandingJogs() const { return outstandingJogs_.load(std::memory_order_acquire); }

    // EventPump: motion thread, at every step boundary and after every program line.
    void processPendingEvents(PumpSite site) override;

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
    // Runs whatever the channel holds: settings, scale, Stop, then the jogs in order.
    void runCommands(Phase phase, MotionJob job, bool ended);
    void settleQueuedCommands(MotionJob job, bool ended);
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

    // Step-boundary attention.
    CommandChannel commands_;
    std::atomic<bool> abort_{false};
    std::atomic<uint64_t> emergencyJob_{0};  // the job the immediate stop is for
    std::atomic<uint64_t> pauseJob_{0};      // the job the pause is for
    bool (*termination_)() = nullptr;
    std::atomic<int> outstandingJogs_{0};

    // Motion thread only.
    MotionJob runningJob_ = MotionJob::Claim;
    bool claimed_ = false;
    int32_t claimedAddress_ = 0;
};

}  // namespace vorlath
