// The operator-facing texts that the layers without Qt produce, in the interface language:
// the program check's warning texts and the motion thread's real-time grant.
#pragma once

#include <QString>

#include "check/check_warnings.h"
#include "platform/realtime.h"

namespace vorlath {

// The warning's text translated; the table's own (Chinese) text when no translation is
// loaded. vorlath-sim prints the table's text unchanged.
QString warningText(const WarningInfo& info);

// What the kernel granted the motion thread, for the status bar: "实时：CPU 1，SCHED_FIFO 50";
// empty when nothing was asked for. Built from the grant's fields, not its description.
QString realtimeText(const RealtimeGrant& grant);

}  // namespace vorlath
