// The controller: what the operator works with, and the rules for every request. The window
// and its boxes show this state and send requests here; nothing is read back from a widget.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/machine/pause_resume.h"
#include "gcode/run_from_line.h"
#include "motion/motion_session.h"
#include "motion/run_outcome.h"
#include "settings/kept_position.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"

namespace vorlath {

// The jog-distance choices in millimetres, in display order; the first is in force after
// start-up.
inline constexpr std::array<std::string_view, 5> kJogDistanceItems = {"0.01", "0.1", "1", "10",
                                                                      "100"};

// A typed G-code scale, as read.
struct ScaleChange {
    bool isNumber = false;           // false: nothing changed, the scale in force stays
    float scale = 1.0f;              // what the text was read as
    bool waitsForMotionEnd = false;  // a motion runs: in force once it has ended
};

// What became of settings handed back by a settings window.
enum class SettingsApply {
    Unchanged,    // the same as those in force: nothing to do
    InForce,      // in force now (the port claimed again)
    AtMotionEnd,  // a motion runs: in force once it has ended
    Refused,      // the last load refused a value: they never reach the machine
};

// 从此行开始, decided: where the run would start and the way there. The approach's points
// are in steps; the millimetre figures are those the operator is asked about.
struct LinePlan {
    Refusal refusal = Refusal::None;              // a motion runs, or a run is paused
    LineStartError error = LineStartError::None;  // the line cannot be started from
    LineStart start;                              // the program's state at the line
    float safeZMm = 0.0f;                         // the clearance, or the highest Z before it
    std::array<ApproachLeg, 3> legs{};            // raise, travel, lower
    std::array<double, kAxisCount + 1> wayMm{};   // raised Z, then the line's X, Y and Z

    bool startable() const { return refusal == Refusal::None && error == LineStartError::None; }
};

// One per window. Every call comes from the window thread. The machine is read only while
// the session is idle (its rule); the texts and choices here are the controller's own.
class OperatorController {
public:
    // `keptPositionPath`: where the position is kept across restarts; empty: nothing is kept
    // or offered.
    OperatorController(MotionSession& session, SettingsFile& settingsFile,
                       std::string keptPositionPath);
    ~OperatorController();
    OperatorController(const OperatorController&) = delete;
    OperatorController& operator=(const OperatorController&) = delete;

    MotionSession& session() { return session_; }
    const MotionSession& session() const { return session_; }

    // Start-up: the settings loaded by the store (startUpMachine) in force, the machine
    // record at its start state, scale 1, the first jog distance. Then, once the window has
    // shown that state, claimPort() has the motion thread claim the settings' port.
    void startUp();
    void claimPort() { session_.claimPort(); }
    // No CNC.ini was found at start-up (and none has been written since).
    bool settingsFileMissing() const { return settingsFileMissing_; }
    // After a settings window: true when the missing file now exists (said once).
    bool settingsFileAppeared();

    // The program file's path (empty: none) and the entry line, as the operator and the
    // runner last left them. Start and Enter hand both to the runner.
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string path) { fileName_ = std::move(path); }
    const std::shared_ptr<const std::string>& entryLine() const { return entryLine_; }
    void setEntryLine(std::shared_ptr<const std::string> line);
    // The line number as last shown by the runner or typed (text, as the runner writes it).
    const std::string& lineNumberText() const { return lineNumberText_; }
    void setLineNumberText(std::string text) { lineNumberText_ = std::move(text); }

    // Open (refused during motion or pause); an opened file, or one that failed to open,
    // becomes the program file.
    Refusal openProgram(ProgramFileControls& controls, OpenResult& opened);
    // Close: no program file, line number 0.
    Refusal closeProgram();

    // Start: refused while a motion runs and while the position is unknown (before anything
    // is asked), then by the session.
    Refusal startRefusal() const;
    Refusal start();
    // Start after a run that ended part-way goes on with its next line only from where that
    // end left the tool. When the tool has moved since (a jog, a typed line, homing), the way
    // there is run-from-line's: this returns its plan for the next line, to be shown and
    // asked about, then run by startFromLine. Nothing when Start may go on as it is (the tool
    // where the run left it, no run ended part-way, no line left to run).
    std::optional<LinePlan> startNeedsApproach();
    Refusal enter();
    Refusal returnToOrigin(const std::array<double, kAxisCount>& readoutsMm);
    Refusal startHoming() { return session_.startHoming(); }
    Refusal startTouchOff() { return session_.startTouchOff(); }
    Refusal startPortBench(std::function<void(Machine&)> body);
    void stop() { session_.stopProgram(); }
    // The operator's word that the machine is where the readouts say (after a limit stop, or
    // instead of homing).
    void confirmPosition() { session_.confirmPosition(); }
    // Not homed until homed: with homing switches configured the position is unknown from
    // start-up (and from settings that add them) until homing finds it or the operator
    // confirms it; so is it after a limit stop. Meanwhile programs (Start, run from a line,
    // 继续) and moves to coordinates (an entry line naming X, Y or Z, return to origin) are
    // refused; jogs, homing, the touch-off and lines without coordinates are not. An active
    // E-stop or limit is left to the session, whose refusal says more.
    bool positionUnknown() const { return session_.inputs().positionUnknown; }
    bool homesToSwitches() const;
    // The window wants to close: true when it may now (see MotionSession::requestClose).
    bool requestClose() { return session_.requestClose(); }
    // A job's end carried over from the motion thread.
    std::optional<JobOutcome> finishJob(const JobEnd& end);
    void emergencyStop() { session_.emergencyStop(); }
    void pause() { session_.pause(); }
    // How a paused run ends when 停止 (or, `emergency`, 急停) is pressed now: no job runs for
    // it, so the window words it from this. Inside a line the run stops in it; between
    // lines, after the last. None when no run is paused.
    std::optional<RunOutcome> pausedRunEnd(bool emergency) const;
    // 暂停 / 继续 as one button: resumes a paused run, pauses a running one.
    Refusal pauseOrResume();

    // Jogs: the distance chosen (mm) and whether the keyboard jogs.
    float jogDistanceMm() const { return jogDistanceMm_; }
    void chooseJogDistance(std::string_view text);
    bool keyboardJog() const { return keyboardJog_; }
    void setKeyboardJog(bool on) { keyboardJog_ = on; }
    Refusal jog(AxisId axis, int direction);
    // A held jog key: with a ramp on the axis, a jog that runs until releaseJog() and then
    // slows to a stop at once; without one, jog() (one jog of the distance per poll).
    Refusal holdJog(AxisId axis, int direction);
    void releaseJog() { session_.releaseJog(); }

    // The G-code scale as typed. A text that is no number would give scale 0 and squash
    // every X/Y move to a point: it changes nothing.
    ScaleChange setScaleText(std::string_view text);
    float scaleInForce() const { return session_.scaleInForce(); }

    // The settings store: CNC.ini's one load and save, and the set in force. The settings
    // windows edit a copy of settingsInForce(), reload and save through the store, and hand
    // the copy back to applySettings.
    SettingsStore& settingsStore() { return store_; }
    const SettingsStore& settingsStore() const { return store_; }
    const PortSettings& settingsInForce() const { return store_.inForce(); }
    const DerivedSettings& derivedSettings() const { return store_.derived(); }
    // Puts a copy handed back in force: at once, or after the running motion. Settings
    // whose last load was refused never reach the machine.
    SettingsApply applySettings(const PortSettings& settings);

    // 从此行开始: the program's state before `line`, the safe Z (the configured clearance,
    // else the highest Z the program reached before the line) and the approach from the
    // tool; nothing moves. startFromLine runs a startable plan.
    LinePlan planFromLine(int32_t line);
    Refusal startFromLine(const LinePlan& plan);

    // The kept position: offered at start-up unless homing switches find the position or
    // it is the start position itself. While offered, nothing else is kept; a motion that
    // starts before an answer withdraws it (the machine has moved from 0).
    std::optional<KeptPosition> offerKeptPosition();
    bool keptOfferPending() const { return offerPending_; }
    // The answer. Restoring is refused (false) once a motion has started.
    bool restoreKeptPosition(const KeptPosition& kept);
    void declineKeptPosition() { offerPending_ = false; }
    // Writes the position for the next start (at an orderly end, no motion left): a paused
    // run ends where it stands and the program is placed at the tool first, so the next
    // start keeps the operator's work zero.
    void keepPositionForNextStart(const std::array<double, kAxisCount>& readoutsMm);
    // Z of the tool (mm), from the machine's counter (idle).
    double toolZMm() const;

    // Called whenever a motion job starts, after the controller's own bookkeeping.
    void onJobStarted(std::function<void(MotionJob)> listener) {
        jobStarted_ = std::move(listener);
    }

private:
    // PositionUnknown when a program (`program`) or a move to coordinates must wait for
    // homing; None otherwise.
    Refusal positionRefusal(bool program) const;

    MotionSession& session_;
    SettingsStore store_;
    std::string keptPositionPath_;
    std::function<void(MotionJob)> jobStarted_;
    std::string fileName_;
    std::shared_ptr<const std::string> entryLine_ = std::make_shared<const std::string>();
    std::string lineNumberText_;
    // Where the last program run left the program (its next line) and the tool (steps),
    // once it ended or paused part-way; none after an open, a close or a run from line 1.
    struct RunLeftAt {
        int32_t nextLine = 0;
        std::array<int32_t, kAxisCount> toolSteps{};
    };
    std::optional<RunLeftAt> runLeftAt_;
    bool runFromLine_ = false;  // the running program job began with a run from a line
    float jogDistanceMm_ = 0.0f;
    bool keyboardJog_ = false;
    bool settingsFileMissing_ = false;
    bool offerPending_ = false;
};

}  // namespace vorlath
