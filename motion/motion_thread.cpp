// MotionThread: the job loop, the commands between lines and at a job's end, the immediate
// stop.
#include "motion/motion_thread.h"

#include <chrono>
#include <cmath>

#include "core/machine/pause_resume.h"
#include "core/machine/start_up_reset.h"
#include "core/numbers.h"
#include "core/switches/output_pin.h"
#include "gcode/program_runner.h"

namespace vorlath {

MotionThread::MotionThread(Hooks hooks) : hooks_(std::move(hooks)) {}

MotionThread::~MotionThread() { stop(); }

void MotionThread::start(Machine& machine) {
    machine_ = &machine;
    thread_ = std::thread([this] { loop(); });
}

void MotionThread::stop() {
    abort();
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    machine_ = nullptr;  // the machine may go before this object does
}

uint64_t MotionThread::submit(MotionJob job, std::function<void(Machine&)> body) {
    const uint64_t id = ++lastId_;
    {
        std::lock_guard lock(mutex_);
        pendingBody_ = std::move(body);
        pendingJob_ = job;
        pendingId_ = id;
        hasPending_ = true;
        jobRunning_ = true;  // from here on, commands are queued for this job
    }
    wake_.notify_all();
    return id;
}

template <class Send>
bool MotionThread::postIfRunning(Send&& send) {
    std::lock_guard lock(mutex_);
    if (!jobRunning_) return false;
    return send();
}

bool MotionThread::postSettings(const PortSettings& settings) {
    return postIfRunning([&] {
        commands_.sendSettings(settings);
        return true;
    });
}

bool MotionThread::postScale(float scale) {
    return postIfRunning([&] {
        commands_.sendScale(scale);
        return true;
    });
}

bool MotionThread::postStop() {
    return postIfRunning([&] {
        commands_.sendStop();
        return true;
    });
}

// Both are seen by the step loop's own check before its next step; the job id keeps a late
// press from reaching a later job (the job start sets abortRequested afresh).
void MotionThread::emergencyStop(uint64_t id) {
    emergencyJob_.store(id);
    if (machine_ != nullptr) machine_->flags.abortRequested.store(true);
}

void MotionThread::pause(uint64_t id) {
    pauseJob_.store(id);
    if (machine_ != nullptr) requestPause(*machine_);
}

void MotionThread::abort() {
    abort_.store(true);
    if (machine_ != nullptr) machine_->flags.abortRequested.store(true);
}

void MotionThread::processPendingEvents() {
    if (termination_ != nullptr && termination_()) {
        machine_->flags.abortRequested.store(true, std::memory_order_relaxed);
    }
    if (commands_.takePending()) runCommands(Phase::DuringJob, runningJob_);
}

bool MotionThread::aborting() const {
    return abort_.load() || (termination_ != nullptr && termination_());
}

void MotionThread::loop() {
    if (hooks_.threadStarted) hooks_.threadStarted();
    for (;;) {
        std::function<void(Machine&)> body;
        MotionJob job;
        uint64_t id;
        {
            std::unique_lock lock(mutex_);
            const auto ready = [this] { return hasPending_ || quit_; };
            if (hooks_.idlePoll) {
                while (!wake_.wait_for(lock, std::chrono::milliseconds(kIdlePollMs), ready)) {
                    lock.unlock();
                    hooks_.idlePoll();
                    lock.lock();
                }
            } else {
                wake_.wait(lock, ready);
            }
            if (!hasPending_) return;
            body = std::move(pendingBody_);
            job = pendingJob_;
            id = pendingId_;
            hasPending_ = false;
        }
        runJob(job, id, body);
    }
}

void MotionThread::runJob(MotionJob job, uint64_t id, const std::function<void(Machine&)>& body) {
    Machine& machine = *machine_;
    runningJob_ = job;
    // Cleared first, then set when asked for: an immediate stop or abort given between a
    // check and a plain store of the result would be overwritten. Sequentially consistent
    // on both sides (the window stores the request, then the flag).
    machine.flags.abortRequested.store(false);
    if (aborting() || emergencyJob_.load() == id) machine.flags.abortRequested.store(true);
    machine.flags.pauseRequested.store(false);
    machine.ramp.slowToStop.store(false);
    if (pauseJob_.load() == id) requestPause(machine);
    claimIfNeeded();
    tellSettings(machine.state.settings);
    processPendingEvents();  // what was posted before the job began
    if (machine.inputs != nullptr) startInputs(machine, job);
    if (hooks_.jobStarting) hooks_.jobStarting();
    if (body && !machine.flags.abortRequested) body(machine);

    const bool emergency = emergencyJob_.load(std::memory_order_acquire) == id;
    const bool ending = aborting();
    const InputStop inputStop =
        machine.inputs != nullptr ? machine.inputs->jobStop() : InputStop::None;
    if (emergency || inputStop != InputStop::None) placeProgramAtTool();
    // The spindle or laser goes off when a program ends, however it ends, and whenever a
    // motion is stopped; a line typed in the entry box (M3 on its own) keeps it on.
    if (job == MotionJob::Program || emergency || ending || inputStop != InputStop::None) {
        switchOutputOff(machine);
    }
    if (!ending) machine.flags.abortRequested.store(false);
    // A pause holds only the job it was for.
    machine.flags.pauseRequested.store(false);
    machine.ramp.slowToStop.store(false);
    settleQueuedCommands(job);
    if (hooks_.jobEnded) hooks_.jobEnded(JobEnd{job, id, emergency, ending, inputStop});
}

// The E-stop refuses every motion from its first step; a program does not start while any
// limit switch is closed (the operator moves off it by jogging first).
void MotionThread::startInputs(Machine& machine, MotionJob job) {
    InputMonitor& inputs = *machine.inputs;
    inputs.startJob();
    inputs.poll(machine);
    const InputSnapshot now = inputs.snapshot();
    if (now.eStop || (job == MotionJob::Program && now.anyLimit())) {
        machine.flags.abortRequested.store(true);
    }
}

void MotionThread::claimIfNeeded() {
    const int32_t address = machine_->state.settings.portAddress;
    if (claimed_ && address == claimedAddress_) return;
    claimed_ = true;
    claimedAddress_ = address;
    if (hooks_.claimPort) hooks_.claimPort(address);
}

// Commands still queued when the job's body has returned were given while it ran: the
// settings and the scale go into force now, a Stop settles as if it had come at the job's
// last line.
void MotionThread::settleQueuedCommands(MotionJob job) {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!commands_.anyWaiting()) {
                jobRunning_ = false;  // from here on, posts are refused: the window owns it all
                return;
            }
        }
        runCommands(Phase::AtJobEnd, job);
    }
}

void MotionThread::runCommands(Phase phase, MotionJob job) {
    Machine& machine = *machine_;
    if (phase == Phase::AtJobEnd) {
        PortSettings settings;
        if (commands_.takeSettings(settings)) {
            machine.state.settings = settings;
            deriveStepSizes(machine.state);
            claimIfNeeded();
            tellSettings(settings);
        }
        float scale = 0.0f;
        if (commands_.takeScale(scale)) machine.state.scale = scale;
    }
    // After a run has ended, a Stop given during it has nothing left to stop; after any
    // other motion it stays pending for the next Start.
    if (commands_.takeStop() && (phase == Phase::DuringJob || job != MotionJob::Program)) {
        requestStop(machine.state);
    }
}

// After an immediate stop the program's start and target become where the tool stands
// (see vorlath::placeProgramAtTool), and the readouts show it.
void MotionThread::placeProgramAtTool() {
    MachineState& s = machine_->state;
    vorlath::placeProgramAtTool(s);
    for (int a = 0; a < kAxisCount; ++a) {
        machine_->display.axisAtMm(static_cast<AxisId>(a),
                                   static_cast<double>(s.position[a]) * s.stepSizeMm[a]);
    }
}

}  // namespace vorlath
