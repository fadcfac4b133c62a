// The spindle/laser output: one data pin, driven high for on, only when one is configured.
#pragma once

#include "core/machine/machine.h"

namespace vorlath {

// Drives the configured output pin to `on` (SetPortBit for on, ClrPortBit for off) and
// records it in outputOn. Without a pin (0 or outside 2..9) nothing is written, so a
// machine without the output behaves as without this code.
void driveOutput(Machine& machine, bool on);

// Brings the pin to what the program asked for (outputWanted), writing only on a change.
void syncOutput(Machine& machine);

// Every way motion ends switches the output off: what was asked for is forgotten too, so
// the next move does not switch it on again.
void switchOutputOff(Machine& machine);

}  // namespace vorlath
