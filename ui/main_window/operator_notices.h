// The texts that tell the operator why an action did nothing, and the words for the feed
// a configured speed actually gives. Plain functions, so the windows stay short and the
// texts testable.
#pragma once

#include <QString>
#include <string_view>

#include "core/machine/machine_state.h"
#include "core/machine/manual_motion.h"
#include "core/machine/move.h"
#include "core/machine/step_delay.h"
#include "core/numbers.h"
#include "gcode/program_runner.h"

namespace vorlath {

// Bytes the entry box shows of a longer text (the rest is kept and runs, but a line
// edit laying out megabytes of text would hold the window for seconds).
inline constexpr std::size_t kEntryShownBytes = 4096;
// Appended to the shown part when the text was cut.
inline constexpr const char* kEntryCutMarker = "…";

// The axis's letter as the windows show it.
QString axisName(AxisId axis);

// Why a Start came back without running, or how it ended when the operator needs telling;
// empty when the run ended the usual way (Stop, M2, abort).
QString runNotice(const RunReport& report);
// Why a direct-entry move or a return to origin moved nothing; empty when it ran.
QString moveNotice(MoveResult result);

// After a ramped run in which steps came later than the motor can coast: "本次运行：3 次停顿
// 超过 1 ms，已重新加速". Empty when nothing did.
QString timingNotice(const TimingHealth& health);

// The port test window's line on the last ramped run: steps, the latest edge, pauses over
// 1 ms, re-ramps.
QString timingSummary(const TimingHealth& health);
// Why a jog of `axis` moved nothing; empty when it moved.
QString jogNotice(JogResult result, AxisId axis, const MachineState& state);
// A jog refused before it started because `axis` has no usable step size.
QString unusableAxisNotice(AxisId axis);
// Direct entry refused because no axis has a usable step size.
QString noUsableAxisNotice();
// The scale box holds a text that is no number; `kept` stays in force.
QString scaleNotANumberNotice(float kept);
// What the scale box's `text`, which begins with a number, was read as, when that needs
// saying; empty otherwise. Text after the number is ignored ("1,5" is read as 1: the comma
// is no decimal point here), and a scale of 0 squashes every X/Y coordinate to 0, so no
// X/Y move goes anywhere.
QString scaleReadNotice(std::string_view text, float scale);
// Program file menu items refused during motion.
QString refusedDuringMotionNotice(std::string_view action);
// The status bar's addition when no settings file was found at start-up.
QString missingSettingsFileText();

// "实际约 1500 mm/分钟" (300 mm/min at 400 pulses per mm), or "实际速度无法计算" when there is
// no actual feed.
QString actualFeedText(const PortSettings& settings, int32_t speedMmPerMin);

}  // namespace vorlath
