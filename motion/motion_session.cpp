// MotionSession: one motion at a time, commands to the running one, and how each came back.
#include "motion/motion_session.h"

#include "core/machine/pause_resume.h"
#include "core/machine/start_up_reset.h"
#include "core/switches/output_pin.h"

namespace vorlath {

MotionSession::MotionSession(ParallelPortBits& port, MonotonicCounter& counter,
                             MotionThread::Hooks hooks)
    : thread_(withIdlePoll(std::move(hooks), this)), machine_{port, counter, published_, thread_} {
    machine_.inputs = &inputs_;
}

MotionThread::Hooks MotionSession::withIdlePoll(MotionThread::Hooks hooks, MotionSession* self) {
    hooks.idlePoll = [self] { self->pollInputsIdle(); };
    return hooks;
}

// The output pin is written here only to switch it off under an E-stop; the record of it
// (outputOn) is set right at the next job's start, which the E-stop refuses anyway.
void MotionSession::pollInputsIdle() {
    PortSettings settings;
    {
        std::lock_guard lock(pollMutex_);
        settings = pollSettings_;
    }
    thread_.tellSettings(settings);
    if (!anyInputAssigned(settings.io)) return;
    inputs_.poll(machine_.port, settings);
    if (inputs_.snapshot().eStop && isOutputPin(settings.io.outputPin)) {
        machine_.port.ClrPortBit(settings.portAddress, settings.io.outputPin - 2);
        inputs_.noteOutput(false);
    }
}

void MotionSession::setPollSettings(const PortSettings& settings) {
    std::lock_guard lock(pollMutex_);
    pollSettings_ = settings;
}

Refusal MotionSession::inputRefusal(MotionJob job) const {
    const InputSnapshot now = inputs_.snapshot();
    if (now.eStop) return Refusal::EStop;
    if (job == MotionJob::Program && now.anyLimit()) return Refusal::LimitActive;
    return Refusal::None;
}

Refusal MotionSession::startHoming() {
    if (busy_) return Refusal::Busy;
    if (const Refusal r = inputRefusal(MotionJob::Home); r != Refusal::None) return r;
    homingResult_.reset();
    startJob(MotionJob::Home, [this](Machine& machine) { homingResult_ = homeMachine(machine); });
    return Refusal::None;
}

Refusal MotionSession::startTouchOff() {
    if (busy_) return Refusal::Busy;
    if (const Refusal r = inputRefusal(MotionJob::TouchOff); r != Refusal::None) return r;
    touchOffResult_.reset();
    startJob(MotionJob::TouchOff,
             [this](Machine& machine) { touchOffResult_ = touchOffZ(machine); });
    return Refusal::None;
}

MotionSession::~MotionSession() { thread_.stop(); }

bool MotionSession::jogBusy() const { return busy_ && job_ == MotionJob::Jog; }

void MotionSession::takeEntryAndFile(std::shared_ptr<const std::string> entryText,
                                     std::string fileName) {
    runner_.entryLine = entryText ? std::move(entryText) : std::make_shared<const std::string>();
    runner_.fileName = std::move(fileName);
}

bool MotionSession::startJob(MotionJob job, std::function<void(Machine&)> body, bool resumed) {
    if (busy_) return false;
    busy_ = true;
    job_ = job;
    // Idle until submit: the machine is still the window's. A resumed run goes on counting
    // from where its pause left the figures (a jog meanwhile has its own).
    if (resumed) {
        machine_.ramp.health = pausedRunHealth_;
    } else if (job != MotionJob::Claim) {
        machine_.ramp.health.reset();
    }
    if (jobStarted_) jobStarted_(job);
    jobId_ = thread_.submit(job, std::move(body));
    return true;
}

Refusal MotionSession::busyOrPaused() const {
    if (busy_) return Refusal::Busy;
    return paused() ? Refusal::Paused : Refusal::None;
}

Refusal MotionSession::startProgram(std::shared_ptr<const std::string> entryText,
                                    std::string fileName) {
    if (const Refusal r = busyOrPaused(); r != Refusal::None) return r;
    if (const Refusal r = inputRefusal(MotionJob::Program); r != Refusal::None) return r;
    takeEntryAndFile(std::move(entryText), std::move(fileName));
    runResult_.reset();
    startJob(MotionJob::Program,
             [this](Machine& machine) { runResult_ = runProgram(machine, runner_, published_); });
    return Refusal::None;
}

LineStartError MotionSession::prepareLineStart(int32_t line, std::string fileName,
                                               LineStart& start) {
    if (busy_ || paused()) return LineStartError::NoSuchLine;
    runner_.fileName = std::move(fileName);
    return computeLineStart(machine_, runner_, line, start);
}

Refusal MotionSession::startFromLine(const LineStart& start, float safeZMm) {
    if (const Refusal r = busyOrPaused(); r != Refusal::None) return r;
    if (const Refusal r = inputRefusal(MotionJob::Program); r != Refusal::None) return r;
    runResult_.reset();
    startJob(MotionJob::Program, [this, start, safeZMm](Machine& machine) {
        runResult_ = runFromLine(machine, runner_, published_, start, safeZMm);
    });
    return Refusal::None;
}

Refusal MotionSession::enterLine(std::shared_ptr<const std::string> entryText,
                                 std::string fileName) {
    if (const Refusal r = busyOrPaused(); r != Refusal::None) return r;
    if (const Refusal r = inputRefusal(MotionJob::Entry); r != Refusal::None) return r;
    // Without a usable axis (no CNC.ini: every pulses per mm 0) a line would move nothing.
    const float* stepSizeMm = machine_.state.stepSizeMm;
    if (!(stepSizeMm[0] > 0.0f || stepSizeMm[1] > 0.0f || stepSizeMm[2] > 0.0f)) {
        return Refusal::NoUsableAxis;
    }
    takeEntryAndFile(std::move(entryText), std::move(fileName));
    moveResult_.reset();
    startJob(MotionJob::Entry, [this](Machine& machine) {
        moveResult_ = executeDirectEntry(machine, runner_, published_);
    });
    return Refusal::None;
}

Refusal MotionSession::returnToOrigin(const std::array<double, kAxisCount>& readoutsMm) {
    if (const Refusal r = busyOrPaused(); r != Refusal::None) return r;
    if (const Refusal r = inputRefusal(MotionJob::Origin); r != Refusal::None) return r;
    moveResult_.reset();
    startJob(MotionJob::Origin, [this, readoutsMm](Machine& machine) {
        moveResult_ = vorlath::returnToOrigin(machine, readoutsMm);
    });
    return Refusal::None;
}

Refusal MotionSession::jog(AxisId axis, int direction, float distanceMm) {
    // One motion at a time: a jog inside a running program would move the tool off its
    // path, and the program would carry on from there. While paused the machine is idle.
    if (busy_) return job_ == MotionJob::Jog ? Refusal::InsideJog : Refusal::Busy;
    if (!(machine_.state.stepSizeMm[index(axis)] > 0.0f)) return Refusal::UnusableAxis;
    if (const Refusal r = inputRefusal(MotionJob::Jog); r != Refusal::None) return r;
    jogResult_.reset();
    jogAxis_ = axis;
    startJob(MotionJob::Jog, [this, axis, direction, distanceMm](Machine& machine) {
        jogResult_ = jogAxis(machine, axis, direction, distanceMm);
    });
    return Refusal::None;
}

Refusal MotionSession::holdJog(AxisId axis, int direction) {
    if (busy_) return job_ == MotionJob::Jog ? Refusal::InsideJog : Refusal::Busy;
    if (!(machine_.state.stepSizeMm[index(axis)] > 0.0f)) return Refusal::UnusableAxis;
    if (const Refusal r = inputRefusal(MotionJob::Jog); r != Refusal::None) return r;
    jogResult_.reset();
    jogAxis_ = axis;
    jogHeld_.store(true);
    startJob(MotionJob::Jog, [this, axis, direction](Machine& machine) {
        jogResult_ = jogWhileHeld(machine, axis, direction, jogHeld_);
    });
    return Refusal::None;
}

Refusal MotionSession::startPortBench(std::function<void(Machine&)> body) {
    return startJob(MotionJob::PortTest, std::move(body)) ? Refusal::None : Refusal::Busy;
}

Refusal MotionSession::openProgram(ProgramFileControls& controls, OpenResult& opened) {
    if (const Refusal r = busyOrPaused(); r != Refusal::None) return r;
    const std::optional<std::string> path = controls.chooseProgramFile();
    if (!path) {
        opened = OpenResult::Cancelled;
        return Refusal::None;
    }
    // The dialog is modal, and the window's events run while it is open: the keyboard jog's
    // timer may have started a jog for a key held down before it opened. The machine and the
    // runner are then the motion thread's, and the program must not change under it.
    if (const Refusal r = busyOrPaused(); r != Refusal::None) return r;
    opened = openChosenProgram(machine_.state, runner_, controls, *path);
    return Refusal::None;
}

// Leaves the runner as before the first opening: no file, no lines, line number 0.
Refusal MotionSession::closeProgram() {
    if (const Refusal r = busyOrPaused(); r != Refusal::None) return r;
    closeProgramFile(runner_);
    runner_.fileName.clear();
    machine_.state.lineNumber = 0;
    return Refusal::None;
}

void MotionSession::stopProgram() {
    if (paused()) return endPause();
    // With no run under way (idle, another motion, or a run whose end is on its way back)
    // there is nothing to stop: kept for later, the Stop would end the next Start after its
    // first line.
    if (programRunning()) thread_.postStop();
}

void MotionSession::emergencyStop() {
    if (paused()) return endPause();
    if (busy_) thread_.emergencyStop(jobId_);
}

void MotionSession::pause() {
    if (busy_ && (job_ == MotionJob::Program || job_ == MotionJob::Entry)) thread_.pause(jobId_);
}

Refusal MotionSession::resume() {
    if (busy_) return Refusal::Busy;
    if (!paused()) return Refusal::None;
    if (const Refusal r = inputRefusal(pausedJob_); r != Refusal::None) return r;
    const MotionJob job = pausedJob_;
    pausedJob_ = MotionJob::Claim;
    if (job == MotionJob::Program) {
        runResult_.reset();
        startJob(
            job,
            [this](Machine& machine) { runResult_ = resumeProgram(machine, runner_, published_); },
            true);
    } else {
        moveResult_.reset();
        startJob(
            job, [this](Machine& machine) { moveResult_ = resumeHeldMove(machine); }, true);
    }
    return Refusal::None;
}

void MotionSession::holdForResume(const TimingHealth& health) {
    pausedJob_ = job_;
    pausedRunHealth_ = health;
}

void MotionSession::endPause() {
    pausedJob_ = MotionJob::Claim;
    dropHeldMove(machine_);
    dropToolChange(machine_.state, runner_.toolChange);
    machine_.state.stopRequested = 0;
}

void MotionSession::adoptSettings(const PortSettings& settings) {
    settings_ = settings;
    machine_.state.settings = settings;
    setPollSettings(settings);
}

bool MotionSession::applySettings(const PortSettings& settings) {
    settings_ = settings;
    setPollSettings(settings);
    if (busy_ && thread_.postSettings(settings)) return true;
    // Idle, or the job has just given the machine back: it is the window's to change.
    machine_.state.settings = settings;
    deriveStepSizes(machine_.state);
    claimPort();  // when busy, the next job claims it
    return false;
}

bool MotionSession::setScale(float scale) {
    scale_ = scale;
    if (busy_ && thread_.postScale(scale)) return true;
    machine_.state.scale = scale;  // idle: the machine is the window's
    return false;
}

// The motion thread claims the port of the settings in force (the thread that writes must
// hold it).
void MotionSession::claimPort() { startJob(MotionJob::Claim, nullptr); }

bool MotionSession::requestClose() {
    if (!busy_) return true;
    // The motion ends at its next step; the window closes once its end has come back.
    thread_.abort();
    closePending_ = true;
    return false;
}

std::optional<JobOutcome> MotionSession::finishJob(const JobEnd& end) {
    if (!busy_ || end.id != jobId_) return std::nullopt;
    busy_ = false;
    reported_ = true;
    JobOutcome outcome;
    outcome.job = job_;
    outcome.emergencyStopped = end.emergencyStopped;
    outcome.aborted = end.aborted;
    outcome.inputStop = end.inputStop;
    // Any motion that made ramped steps is the last ramped run (a jog, a shuttle in the port
    // test window); a program run on a ramped machine counts even when it made none.
    const TimingHealth& health = machine_.ramp.health;
    const bool rampedRun = job_ == MotionJob::Program && machine_.state.settings.ramps.anyOn();
    if (rampedRun || health.steps > 0) lastRunTiming_ = health;
    switch (job_) {
        case MotionJob::Program:
            outcome.run = runResult_;
            if (runResult_ && runResult_->end == RunEnd::Paused) holdForResume(health);
            if (rampedRun) outcome.timing = health;
            break;
        case MotionJob::Entry:
        case MotionJob::Origin:
            outcome.move = moveResult_;
            if (moveResult_ == MoveResult::Held) holdForResume(health);
            break;
        case MotionJob::Jog:
            outcome.jog = jogResult_;
            outcome.jogAxis = jogAxis_;
            break;
        case MotionJob::Home:
            outcome.homing = homingResult_;
            break;
        case MotionJob::TouchOff:
            outcome.touchOff = touchOffResult_;
            break;
        case MotionJob::Claim:
        case MotionJob::PortTest:
            break;
    }
    outcome.closeNow = closePending_;
    return outcome;
}

}  // namespace vorlath
