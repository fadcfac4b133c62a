// The motion session: what runs, what the window may ask while it runs, and how each motion
// came back. Owns the machine, the runner, the motion thread and what it publishes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/machine/machine.h"
#include "core/machine/manual_motion.h"
#include "core/switches/homing.h"
#include "core/switches/touch_off.h"
#include "gcode/program_runner.h"
#include "gcode/run_from_line.h"
#include "motion/motion_thread.h"
#include "motion/published_display.h"

namespace vorlath {

// Why a request was not carried out; the window words it.
enum class Refusal : uint8_t {
    None,             // carried out (started, posted to the running motion, or applied)
    Busy,             // a motion runs: one motion at a time
    NoUsableAxis,     // no axis has usable pulses per mm: a typed line would move nothing
    UnusableAxis,     // the jogged axis has no usable pulses per mm
    InsideJog,        // a jog while a jog runs: the held key's next jog waits (nothing is said)
    EStop,            // the E-stop input is active: every motion is refused
    LimitActive,      // a limit switch is closed: programs are refused until it opens
    Paused,           // a run or a line is paused: only 继续, 停止, 急停 and jogs act
    PositionUnknown,  // not homed (or confirmed) yet: programs and moves to coordinates wait
};

// How the motion that has just ended came back, for the window's notices. Only the result
// of the job's own kind is set (none for a claim or a port bench job).
struct JobOutcome {
    MotionJob job = MotionJob::Claim;
    bool emergencyStopped = false;
    bool aborted = false;
    std::optional<RunReport> run;            // Program
    std::optional<MoveResult> move;          // Entry, Origin
    std::optional<JogResult> jog;            // Jog
    std::optional<HomingReport> homing;      // Home
    std::optional<TouchOffReport> touchOff;  // TouchOff
    InputStop inputStop = InputStop::None;   // the E-stop or a limit ended it
    AxisId jogAxis = AxisId::X;
    // A program run on a machine with ramps: how late its steps came.
    std::optional<TimingHealth> timing;
    bool closeNow = false;  // a close was waiting for this motion to end
};

// Every call but the constructor's hooks comes from the window thread. From the start of a
// motion until its end has been handed back through finishJob(), the machine and the runner
// belong to the motion thread: requests then either go to the motion as commands (Stop,
// taken after the running line; settings and the scale, in force when the motion has ended),
// or are refused (Start, Enter, Open, return to origin, a jog). Otherwise they act on the
// machine at once.
//
// The job-end hook runs on the motion thread; the window carries each end over to its own
// thread and hands it to finishJob(), which is when busy() ends.
class MotionSession {
public:
    MotionSession(ParallelPortBits& port, MonotonicCounter& counter, MotionThread::Hooks hooks);
    ~MotionSession();
    MotionSession(const MotionSession&) = delete;
    MotionSession& operator=(const MotionSession&) = delete;

    // Starts the motion thread (after watchTermination, if any).
    void start() { thread_.start(machine_); }
    // Ends any motion at its next step and joins the thread. Idempotent.
    void stop() { thread_.stop(); }

    // The machine, the runner and the motion thread's reports. The window reads and changes
    // the machine and the runner only while !busy(); the published display at any time.
    Machine& machine() { return machine_; }
    const Machine& machine() const { return machine_; }
    ProgramRunner& runner() { return runner_; }
    const ProgramRunner& runner() const { return runner_; }
    PublishedDisplay& published() { return published_; }
    MotionThread& thread() { return thread_; }

    // What runs.
    bool busy() const { return busy_; }
    // A program run or a typed line was paused and waits for resume() or a stop; the
    // machine is then idle (jogs run as usual).
    bool paused() const { return !busy_ && pausedJob_ != MotionJob::Claim; }
    // A program run is paused (at a pause or a tool change), not a typed line.
    bool programPaused() const { return paused() && pausedJob_ == MotionJob::Program; }
    bool programRunning() const { return busy_ && job_ == MotionJob::Program; }
    // A jog runs.
    bool jogBusy() const;
    // A motion job has ended at least once (what the thread's start-up wrote may be read).
    bool hasReported() const { return reported_; }
    // The settings last handed over (in force once a running motion has ended), and the last
    // scale that was a number.
    const PortSettings& settingsInForce() const { return settings_; }
    // The timing figures of the last ramped motion: a program run on a machine with ramps,
    // or any other motion that made ramped steps (a jog, a shuttle run); none before one.
    const std::optional<TimingHealth>& lastRunTiming() const { return lastRunTiming_; }
    float scaleInForce() const { return scale_; }

    // Start: runs the program from its line lineNumber. `entryText` and `fileName` are the
    // entry line and the program file the operator works with (the controller's); the runner
    // takes them as its entry line and file name.
    Refusal startProgram(std::shared_ptr<const std::string> entryText, std::string fileName);
    // 从此行开始, first step (idle): the program's state at the start of `line`, read from the
    // lines before it without moving. `fileName` is the program file's path.
    LineStartError prepareLineStart(int32_t line, std::string fileName, LineStart& start);
    // Second step, once the operator has confirmed the approach: the approach with the safe
    // height `safeZMm`, then the run from the line (a Program job).
    Refusal startFromLine(const LineStart& start, float safeZMm);
    // Enter in the entry box: `entryText` plus " \r\n", interpreted and moved.
    Refusal enterLine(std::shared_ptr<const std::string> entryText, std::string fileName);
    // Return to origin from the readouts' values (mm, as the readouts show them).
    Refusal returnToOrigin(const std::array<double, kAxisCount>& readoutsMm);
    // A jog now; refused while any motion runs (Refusal::InsideJog during a jog, Busy
    // otherwise). While a run is paused the machine is idle and jogs run.
    Refusal jog(AxisId axis, int direction, float distanceMm);
    // A held-key jog (jogWhileHeld) of an axis with a ramp: it runs until releaseJog(), then
    // slows to a stop at once. Refused as jog() is.
    Refusal holdJog(AxisId axis, int direction);
    // The held key is up: the held-key jog slows to a stop. Any thread.
    void releaseJog() { jogHeld_.store(false); }
    // Whether a jog of `axis` ramps with the settings in force; false while a motion runs
    // (the machine is then the motion thread's).
    bool jogRamps(AxisId axis) const { return !busy_ && vorlath::jogRamps(machine_.state, axis); }
    // Homing (回零) and the Z touch-off (对刀) as motion jobs; jogs are refused meanwhile.
    Refusal startHoming();
    Refusal startTouchOff();
    // The inputs as last read (any time), and the operator's word that the machine is where
    // the readouts say after a limit stop.
    InputSnapshot inputs() const { return inputs_.snapshot(); }
    void confirmPosition() { inputs_.confirmPosition(); }
    // The position is not known (homing switches are configured and have not been homed to):
    // so until homing finds it or the operator confirms it.
    void positionUnknownUntilHomed() { inputs_.positionLost(); }
    // A port bench job (the port test window); refused while a motion runs.
    Refusal startPortBench(std::function<void(Machine&)> body);
    // Open and close the program file (refused while a motion runs). Open asks `controls`
    // for the file first; a motion started while its dialog was open refuses it all the same.
    Refusal openProgram(ProgramFileControls& controls, OpenResult& opened);
    Refusal closeProgram();

    // 暂停: the running program or typed line ends its motion at the next step and waits,
    // keeping the rest of its move and of the program. Nothing for other motions or idle.
    void pause();
    // 继续: the paused program or line goes on, first returning to the paused point by the
    // safe approach (see resumeHeldMove). Refused while a motion runs; nothing when not paused.
    Refusal resume();

    // Stop: ends the running program after its current line; while paused, the run ends
    // there (the held move is dropped). Nothing otherwise: no Stop is kept for a later Start.
    void stopProgram();
    // The immediate stop: ends the running motion at its next step boundary; while paused
    // the run ends there.
    void emergencyStop();
    // The settings read at start-up (idle): in force at once; claimPort() claims their port.
    void adoptSettings(const PortSettings& settings);
    // New settings: at once (and the port claimed), or, while a motion runs, when it has
    // ended; true when they wait for that end. Either way the machine's step sizes are
    // worked out again from them as they go into force.
    bool applySettings(const PortSettings& settings);
    // The G-code scale: at once, or when the running motion has ended (true).
    bool setScale(float scale);
    // Has the motion thread claim the port of the settings in force (when idle).
    void claimPort();
    // The window wants to close: true when it may now; otherwise the motion is ended at its
    // next step and the outcome of its end says closeNow.
    bool requestClose();

    // Called (window thread) whenever a motion job starts; empty: nothing.
    void onJobStarted(std::function<void(MotionJob)> listener) {
        jobStarted_ = std::move(listener);
    }

    // A job end carried over from the motion thread; nothing for an end that is not the
    // running job's (it cannot be, but the window need not trust that).
    std::optional<JobOutcome> finishJob(const JobEnd& end);

private:
    std::optional<TimingHealth> lastRunTiming_;
    TimingHealth pausedRunHealth_;  // a paused run's timing figures, for its resume
    static MotionThread::Hooks withIdlePoll(MotionThread::Hooks hooks, MotionSession* self);
    // `resumed`: the job goes on with a paused run's timing figures instead of new ones.
    bool startJob(MotionJob job, std::function<void(Machine&)> body, bool resumed = false);
    // The E-stop refuses every motion; a closed limit refuses programs.
    Refusal inputRefusal(MotionJob job) const;
    // Motion thread, between jobs: reads the inputs with the settings last handed over.
    void pollInputsIdle();
    void setPollSettings(const PortSettings& settings);
    // The job that has just ended paused waits for resume(), with its timing figures so far.
    void holdForResume(const TimingHealth& health);
    // Ends a paused run where it stands (idle).
    void endPause();
    // Refusal::Busy while a motion runs, Refusal::Paused while a run is paused.
    Refusal busyOrPaused() const;
    // The runner's entry line and file name from the controller (idle).
    void takeEntryAndFile(std::shared_ptr<const std::string> entryText, std::string fileName);

    PublishedDisplay published_;
    InputMonitor inputs_;
    MotionThread thread_;
    Machine machine_;
    std::mutex pollMutex_;         // guards pollSettings_
    PortSettings pollSettings_{};  // the idle poll's copy of the settings in force
    ProgramRunner runner_;

    std::function<void(MotionJob)> jobStarted_;
    bool busy_ = false;
    MotionJob job_ = MotionJob::Claim;
    MotionJob pausedJob_ = MotionJob::Claim;  // Program or Entry while paused; Claim: none
    uint64_t jobId_ = 0;
    bool reported_ = false;
    bool closePending_ = false;
    PortSettings settings_{};
    float scale_ = 1.0f;
    // What the last job returned: written by the job on the motion thread, read by
    // finishJob once the job has been handed back.
    std::optional<RunReport> runResult_;
    std::optional<MoveResult> moveResult_;
    std::optional<JogResult> jogResult_;
    std::optional<HomingReport> homingResult_;
    std::optional<TouchOffReport> touchOffResult_;
    AxisId jogAxis_ = AxisId::X;
    std::atomic<bool> jogHeld_{false};  // read by a held-key jog on the motion thread
};

}  // namespace vorlath
