// MotionThread: the job loop, the commands at step boundaries and the immediate stop.
#include "motion/motion_thread.h"

#include <cmath>

#include "core/manual_motion.h"
#include "core/millimetre_text.h"
#include "core/numbers.h"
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

bool MotionThread::post(const MotionCommand& command) {
    std::lock_guard lock(mutex_);
    if (!jobRunning_) return false;
    if (command.kind == MotionCommand::Kind::Jog) outstandingJogs_.fetch_add(1);
    // A job that takes no step for a while (the interpreter reading a line of megabytes)
    // leaves the ring full; the commands then wait beside it, in order, rather than being
    // refused, which would hand the caller a machine the job still owns. Once one waits
    // there, later ones follow it, so that every command runs in the order given.
    if (!overflow_.empty() || !commands_.tryPush(command)) {
        overflow_.push_back(command);
        overflowPending_.store(true, std::memory_order_release);
    }
    commandsPending_.store(true, std::memory_order_release);
    return true;
}

// The oldest command not yet run. Those taken from beside the ring come first: they were
// taken when the ring was empty, so everything in the ring now is newer. Beside-the-ring
// commands are taken only once the ring is empty, for the same reason. The lock is taken
// only when some wait there (a rare path: the ring was full).
bool MotionThread::nextCommand(MotionCommand& command, bool locked) {
    if (waiting_.empty() && !commands_.tryPop(command)) {
        if (!overflowPending_.load(std::memory_order_acquire)) return false;
        std::unique_lock lock(mutex_, std::defer_lock);
        if (!locked) lock.lock();
        waiting_.assign(overflow_.begin(), overflow_.end());
        overflow_.clear();
        overflowPending_.store(false, std::memory_order_relaxed);
        if (waiting_.empty()) return false;
    } else if (waiting_.empty()) {
        return true;  // from the ring
    }
    command = waiting_.front();
    waiting_.pop_front();
    return true;
}

// Both are seen by the step loop's own check before its next step; the job id keeps a late
// press from reaching a later job (the job start sets abortRequested afresh).
void MotionThread::emergencyStop(uint64_t id) {
    emergencyJob_.store(id);
    if (machine_ != nullptr) machine_->flags.abortRequested.store(true);
}

void MotionThread::abort() {
    abort_.store(true);
    if (machine_ != nullptr) machine_->flags.abortRequested.store(true);
}

void MotionThread::processPendingEvents(PumpSite) {
    // A signal handler cannot reach the machine: its flag is looked at here.
    if (termination_ != nullptr && termination_()) {
        machine_->flags.abortRequested.store(true, std::memory_order_relaxed);
    }
    // The plain load keeps a step without commands cheap; the exchange then takes the flag
    // so that a command posted meanwhile leaves it set for the next boundary (a store of
    // false could overwrite the window's true and strand that command in the ring).
    if (!commandsPending_.load(std::memory_order_acquire)) return;
    if (!commandsPending_.exchange(false, std::memory_order_acq_rel)) return;
    MotionCommand command;
    while (nextCommand(command, false)) runCommand(command, Phase::DuringJob, runningJob_, false);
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
            wake_.wait(lock, [this] { return hasPending_ || quit_; });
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
    claimIfNeeded();
    processPendingEvents(PumpSite::Line);  // what was posted before the job began
    if (body && !machine.flags.abortRequested) body(machine);

    const bool emergency = emergencyJob_.load(std::memory_order_acquire) == id;
    const bool ending = aborting();
    if (emergency) placeProgramAtTool();
    if (!ending) machine.flags.abortRequested.store(false);
    settleQueuedCommands(job, emergency || ending);
    if (hooks_.jobEnded) hooks_.jobEnded(JobEnd{job, id, emergency, ending});
}

void MotionThread::claimIfNeeded() {
    const int32_t address = machine_->state.settings.portAddress;
    if (claimed_ && address == claimedAddress_) return;
    claimed_ = true;
    claimedAddress_ = address;
    if (hooks_.claimPort) hooks_.claimPort(address);
}

// Commands still queued when the job's body has returned were given while it ran: they
// settle as if they had come at its last step. A jog then runs on its own (as a click
// right after the move would), unless the motion was stopped or is being aborted.
void MotionThread::settleQueuedCommands(MotionJob job, bool ended) {
    MotionCommand command;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!nextCommand(command, true)) {
                jobRunning_ = false;  // from here on, post() refuses: the window owns it all
                return;
            }
        }
        runCommand(command, Phase::AtJobEnd, job, ended);
    }
}

void MotionThread::runCommand(const MotionCommand& command, Phase phase, MotionJob job,
                              bool ended) {
    Machine& machine = *machine_;
    switch (command.kind) {
        case MotionCommand::Kind::Stop:
            // After a run has ended, a Stop given during it has nothing left to stop; after
            // any other motion it stays pending for the next Start.
            if (phase == Phase::DuringJob || job != MotionJob::Program) {
                requestStop(machine.state);
            }
            break;
        case MotionCommand::Kind::Jog:
            if (!(phase == Phase::AtJobEnd && ended)) {
                jogAxis(machine, command.axis, command.direction, command.value);
            }
            outstandingJogs_.fetch_sub(1, std::memory_order_release);
            break;
        case MotionCommand::Kind::Settings:
            machine.state.settings = command.settings;
            claimIfNeeded();
            break;
        case MotionCommand::Kind::Scale:
            machine.state.scale = command.value;
            break;
    }
}

// After an immediate stop the program's start and target become where the tool stands
// (see vorlath::placeProgramAtTool), and the readouts show it.
void MotionThread::placeProgramAtTool() {
    MachineState& s = machine_->state;
    vorlath::placeProgramAtTool(s);
    char text[kMillimetreTextCapacity];
    for (int a = 0; a < kAxisCount; ++a) {
        machine_->display.showReadout(
            static_cast<AxisId>(a),
            formatMillimetres(static_cast<double>(s.position[a]) * s.stepSizeMm[a], text));
    }
}

}  // namespace vorlath
