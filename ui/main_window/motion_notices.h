// What the main window says about motion: why a request was refused, how a job came back,
// what the inputs say, and the ways to a line start or a paused point in the operator's
// words. Texts only; the decisions are the controller's and the session's.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "controller/operator_controller.h"
#include "core/switches/homing.h"
#include "core/switches/touch_off.h"
#include "motion/motion_session.h"
#include "ui/main_window/approach_overlay.h"

namespace vorlath {

// Why `refusal` kept a request from running; empty for None and InsideJog (a jog inside a
// jog is dropped without a word). `action` names the request in the busy notice ("打开文件",
// untranslated); null: the general notice. `axis` is the jogged axis.
QString refusalNotice(Refusal refusal, const char* action, AxisId axis);

// The notice for how the job that has just ended came back; empty: nothing to say.
QString jobResultNotice(const JobOutcome& outcome, const MachineState& state);
// What homing, the touch-off and the inputs said at a job's end, in the order shown.
QStringList inputStopNotices(const JobOutcome& outcome);
QString homingNotice(const HomingReport& report);
QString touchOffNotice(const TouchOffReport& report);
// What the red part of the status bar says about the inputs; empty: nothing active.
QString inputStatusText(const InputSnapshot& inputs);

// 从此行开始: why `line` cannot be started from, and the caption of its approach.
QString lineStartRefusal(LineStartError error, int32_t line);
QString lineApproachCaption(int32_t line, const LinePlan& plan);
// The way back to a paused point, Z in mm.
QString wayBackCaption(const std::array<ApproachLeg, 3>& legs, const float* stepSizeMm);
// While paused: what may be done, and the way back from where the tool stands now to the
// paused point (or, paused between two lines, that there is none). `m` is read while idle.
ApproachPicture pausedWayBack(const Machine& m);
// A program run waiting at a tool change, or paused after an operator message: the wait's
// text (runWaitText) over the canvas; none for any other state.
std::optional<QString> runWaitNotice(const OperatorController& controller);

}  // namespace vorlath
