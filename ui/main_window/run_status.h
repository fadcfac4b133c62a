// How a program run ended and how long it took, in the status bar's words.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "gcode/tool_change_stop.h"
#include "motion/run_outcome.h"

namespace vorlath {

// The status bar's text for a run that ended with `outcome` after `lastLine` (the line the
// line-number box shows, 0 when unknown) and `elapsedUs` of wall time; empty for NotRun and
// Closing.
QString runEndText(RunOutcome outcome, int32_t lastLine, int64_t elapsedUs);

// What a run waiting at a tool change or a pause shows before its time: "换刀：T2 …" with
// the tool asked for (and a note when the touch-off after the change failed), or the
// pause's text for line `lastLine`; either followed by the operator message in force
// (`message`, empty: none).
QString runWaitText(const ToolChangeWait& change, int32_t lastLine, const QString& message);

// The program's bytes of an operator message as the window shows them.
QString operatorMessageText(const std::string& bytes);

// "mm:ss", or "h:mm:ss" from an hour on; negative times show as 00:00.
QString runDuration(int64_t us);

}  // namespace vorlath
