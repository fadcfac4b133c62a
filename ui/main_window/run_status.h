// How a program run ended and how long it took, in the status bar's words.
#pragma once

#include <QString>
#include <cstdint>

#include "motion/run_outcome.h"

namespace vorlath {

// The status bar's text for a run that ended with `outcome` after `lastLine` (the line the
// line-number box shows, 0 when unknown) and `elapsedUs` of wall time; empty for NotRun and
// Closing.
QString runEndText(RunOutcome outcome, int32_t lastLine, int64_t elapsedUs);

// "mm:ss", or "h:mm:ss" from an hour on; negative times show as 00:00.
QString runDuration(int64_t us);

}  // namespace vorlath
