// OperatorController: the operator's state and the decisions taken on it before the session moves.
#include "controller/operator_controller.h"

#include <filesystem>
#include <utility>

#include "controller/start_up.h"
#include "core/machine/manual_motion.h"
#include "core/machine/move.h"
#include "core/numbers.h"
#include "core/switches/io_settings.h"

namespace vorlath {

OperatorController::OperatorController(MotionSession& session, SettingsFile& settingsFile,
                                       std::string keptPositionPath)
    : session_(session), store_(settingsFile), keptPositionPath_(std::move(keptPositionPath)) {
    session_.onJobStarted([this](MotionJob job) {
        if (job != MotionJob::Claim) offerPending_ = false;  // the machine moves from 0
        if (jobStarted_) jobStarted_(job);
    });
}

OperatorController::~OperatorController() { session_.onJobStarted(nullptr); }

void OperatorController::startUp() {
    MachineState& s = session_.machine().state;  // idle: before the first job
    if (!startUpMachine(store_, s, 1.0f)) {
        std::error_code ignored;
        settingsFileMissing_ = !std::filesystem::exists(store_.path(), ignored);
    }
    session_.adoptSettings(store_.inForce());
    if (homesToSwitches()) session_.positionUnknownUntilHomed();
    chooseJogDistance(kJogDistanceItems.front());
}

bool OperatorController::homesToSwitches() const {
    const IoSettings& io = store_.inForce().io;
    for (int a = 0; a < kAxisCount; ++a) {
        if (homeInputOf(io, a) >= 0) return true;
    }
    return false;
}

namespace {

// An entry line that names X, Y or Z moves to coordinates; M3, M5 or a G4 do not. Letters
// in a comment (parentheses, or after a semicolon) name nothing.
bool namesCoordinates(std::string_view line) {
    bool inComment = false;
    for (const char c : line) {
        if (c == ';') return false;
        if (c == '(') inComment = true;
        if (c == ')') inComment = false;
        if (inComment) continue;
        switch (c) {
            case 'X':
            case 'x':
            case 'Y':
            case 'y':
            case 'Z':
            case 'z':
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

Refusal OperatorController::positionRefusal(bool program) const {
    const InputSnapshot inputs = session_.inputs();
    if (!inputs.positionUnknown || inputs.eStop) return Refusal::None;
    if (program && inputs.anyLimit()) return Refusal::None;  // the session's LimitActive
    return Refusal::PositionUnknown;
}

Refusal OperatorController::startRefusal() const {
    if (session_.busy()) return Refusal::Busy;
    return positionRefusal(true);
}

bool OperatorController::settingsFileAppeared() {
    std::error_code ignored;
    if (!settingsFileMissing_ || !std::filesystem::exists(store_.path(), ignored)) {
        return false;
    }
    settingsFileMissing_ = false;
    return true;
}

void OperatorController::setEntryLine(std::shared_ptr<const std::string> line) {
    entryLine_ = line ? std::move(line) : std::make_shared<const std::string>();
}

Refusal OperatorController::openProgram(ProgramFileControls& controls, OpenResult& opened) {
    opened = OpenResult::Cancelled;
    const Refusal refusal = session_.openProgram(controls, opened);
    if (opened == OpenResult::Opened || opened == OpenResult::OpenFailed) {
        fileName_ = session_.runner().fileName;
        runLeftAt_.reset();
    }
    return refusal;
}

Refusal OperatorController::closeProgram() {
    const Refusal refusal = session_.closeProgram();
    if (refusal == Refusal::None) {
        fileName_.clear();
        runLeftAt_.reset();
    }
    return refusal;
}

Refusal OperatorController::start() {
    if (const Refusal r = startRefusal(); r != Refusal::None) return r;
    return session_.startProgram(entryLine_, fileName_);
}

namespace {

std::array<int32_t, kAxisCount> toolSteps(const MachineState& s) {
    return {s.position[0], s.position[1], s.position[2]};
}

}  // namespace

std::optional<LinePlan> OperatorController::startNeedsApproach() {
    if (!runLeftAt_ || session_.busy() || session_.paused()) return std::nullopt;
    const MachineState& s = session_.machine().state;  // idle
    if (s.lineNumber != runLeftAt_->nextLine || toolSteps(s) == runLeftAt_->toolSteps) {
        return std::nullopt;
    }
    // "M2" in the entry box ends a Start before any line, wherever the tool is.
    if (*entryLine_ == "M2") return std::nullopt;
    LinePlan plan = planFromLine(s.lineNumber);
    // Past the program's last line Start runs nothing and says so.
    if (plan.error == LineStartError::NoSuchLine) return std::nullopt;
    return plan;
}

// A program run that ended or paused before its end keeps where it left the tool; a stop
// while paused keeps the paused point (a jog while paused moves the tool away from it).
std::optional<JobOutcome> OperatorController::finishJob(const JobEnd& end) {
    std::optional<JobOutcome> outcome = session_.finishJob(end);
    if (!outcome || outcome->job != MotionJob::Program) return outcome;
    const bool fromLine = std::exchange(runFromLine_, false);
    // A run from a line that ended on its way to the line ran nothing of the program: the
    // tool stands somewhere on that way, and what the last run left stays.
    if (fromLine && outcome->run && outcome->run->linesRun == 0) return outcome;
    const MachineState& s = session_.machine().state;  // the job has been handed back
    if (s.lineNumber > 1) {
        runLeftAt_ = RunLeftAt{s.lineNumber, toolSteps(s)};
    } else {
        runLeftAt_.reset();  // an M2 took the program back to its first line
    }
    return outcome;
}

Refusal OperatorController::enter() {
    if (!session_.busy() && namesCoordinates(*entryLine_)) {
        if (const Refusal r = positionRefusal(false); r != Refusal::None) return r;
    }
    return session_.enterLine(entryLine_, fileName_);
}

Refusal OperatorController::returnToOrigin(const std::array<double, kAxisCount>& readoutsMm) {
    if (!session_.busy()) {
        if (const Refusal r = positionRefusal(false); r != Refusal::None) return r;
    }
    return session_.returnToOrigin(readoutsMm);
}

Refusal OperatorController::startPortBench(std::function<void(Machine&)> body) {
    return session_.startPortBench(std::move(body));
}

Refusal OperatorController::pauseOrResume() {
    if (session_.paused()) {
        // The way back to the paused point is a move to coordinates.
        if (const Refusal r = positionRefusal(true); r != Refusal::None) return r;
        return session_.resume();
    }
    session_.pause();  // only a program run or a typed line is paused
    return Refusal::None;
}

void OperatorController::chooseJogDistance(std::string_view text) {
    jogDistanceMm_ = jogDistanceFromText(text);
}

Refusal OperatorController::jog(AxisId axis, int direction) {
    return session_.jog(axis, direction, jogDistanceMm_);
}

Refusal OperatorController::holdJog(AxisId axis, int direction) {
    if (!session_.jogRamps(axis)) return jog(axis, direction);
    return session_.holdJog(axis, direction);
}

ScaleChange OperatorController::setScaleText(std::string_view text) {
    ScaleChange change;
    if (!beginsWithNumber(text)) return change;
    change.isNumber = true;
    change.scale = toStoredFloat(toNumber(text));
    change.waitsForMotionEnd = session_.setScale(change.scale);
    return change;
}

SettingsApply OperatorController::applySettings(const PortSettings& settings) {
    if (store_.refused()) return SettingsApply::Refused;
    if (settings == store_.inForce()) return SettingsApply::Unchanged;
    const bool homedBefore = homesToSwitches();
    store_.putInForce(settings);
    // Switches newly configured have not been homed to.
    if (!homedBefore && homesToSwitches()) session_.positionUnknownUntilHomed();
    return session_.applySettings(settings) ? SettingsApply::AtMotionEnd : SettingsApply::InForce;
}

LinePlan OperatorController::planFromLine(int32_t line) {
    LinePlan plan;
    plan.refusal =
        session_.busy() ? Refusal::Busy : (session_.paused() ? Refusal::Paused : Refusal::None);
    if (plan.refusal == Refusal::None) plan.refusal = positionRefusal(true);
    if (plan.refusal != Refusal::None) return plan;
    plan.error = session_.prepareLineStart(line, fileName_, plan.start);
    if (plan.error != LineStartError::None) return plan;
    const MachineState& s = session_.machine().state;  // idle
    const PauseSettings& pauses = s.settings.pauses;
    plan.safeZMm = pauses.hasClearance ? pauses.clearanceMm : plan.start.highestZMm;
    plan.legs = lineApproach(s, plan.start, plan.safeZMm);
    constexpr int z = index(AxisId::Z);
    plan.wayMm = {plan.legs[0].to[z] * double(s.stepSizeMm[z]),
                  plan.start.pointSteps[0] * double(s.stepSizeMm[0]),
                  plan.start.pointSteps[1] * double(s.stepSizeMm[1]),
                  plan.start.pointSteps[2] * double(s.stepSizeMm[z])};
    return plan;
}

Refusal OperatorController::startFromLine(const LinePlan& plan) {
    if (!session_.busy()) {
        if (const Refusal r = positionRefusal(true); r != Refusal::None) return r;
    }
    const Refusal refusal = session_.startFromLine(plan.start, plan.safeZMm);
    runFromLine_ = refusal == Refusal::None;
    return refusal;
}

// Where homing switches are configured, homing finds the machine's position and nothing is
// offered (the position is still kept, for a machine set up without them).
std::optional<KeptPosition> OperatorController::offerKeptPosition() {
    if (keptPositionPath_.empty() || homesToSwitches()) return std::nullopt;
    std::optional<KeptPosition> kept = loadKeptPosition(keptPositionPath_);
    // A machine left at 0 with its work zero there is where every start begins.
    if (!kept || *kept == KeptPosition{}) return std::nullopt;
    offerPending_ = true;
    return kept;
}

bool OperatorController::restoreKeptPosition(const KeptPosition& kept) {
    const bool inTime = offerPending_ && !session_.busy();
    offerPending_ = false;
    if (!inTime) return false;  // an answer given while a motion starts comes too late
    vorlath::restoreKeptPosition(session_.machine().state, kept);
    return true;
}

void OperatorController::keepPositionForNextStart(
    const std::array<double, kAxisCount>& readoutsMm) {
    if (keptPositionPath_.empty() || session_.busy() || offerPending_) return;
    // The program's point must be where the tool stands, or the next start would take a
    // shifted work zero: a paused run ends at its paused point, and a move ended early by
    // the close (which, unlike the immediate stop, does not place the program) is placed.
    if (session_.paused()) session_.stopProgram();
    MachineState& s = session_.machine().state;  // idle
    placeProgramAtTool(s);
    saveKeptPosition(keptPositionPath_, keepPosition(s, readoutsMm));
}

double OperatorController::toolZMm() const {
    const MachineState& s = session_.machine().state;
    constexpr int z = index(AxisId::Z);
    return double(s.position[z]) * s.stepSizeMm[z];
}

std::optional<RunOutcome> OperatorController::pausedRunEnd(bool emergency) const {
    if (!session_.paused()) return std::nullopt;
    if (emergency) return RunOutcome::EmergencyStopped;
    return session_.machine().held.active ? RunOutcome::StoppedInLine : RunOutcome::Stopped;
}

}  // namespace vorlath
