// The G-code line interpreter: the words of the entry box into targets, speed and M2.
#pragma once

#include <string_view>

#include "core/machine_state.h"

namespace vorlath {

// Reads `entryText` (the runner's entry line, to which the caller has appended " \r\n") word by
// word, the words being the pieces between single spaces, and for each word in turn:
//   starts with "M2"     -> lineNumber = 1, stopRequested = 1 (M20 too; M30 not)
//   contains "G1"        -> stepDelayUs = stepDelayFor(maxMillingSpeed)   (G10 too)
//   contains "G0"        -> stepDelayUs = stepDelayFor(maxFeedSpeed)      (G01, G02 too)
//   contains "X"/"Y"/"Z" -> target = toNumber(everything after the first such letter)
//   M3/M4, M5            -> outputWanted = true / false, only with an output pin set
// A word may pass several tests (G1X10). Coordinates and speed are modal, the last word
// wins. Reading ends at the word "\r\n", or after the last word when there is none. Moves
// nothing; the caller runs executeMove next.
void interpretEntryLine(MachineState& state, std::string_view entryText);

// What interpretEntryLine does with `line` + " \r\n", without building that text: the
// words of the line, then the line end. For a line read from a program file, which never
// holds "\r\n"; the program check reads lines of any length this way.
void interpretProgramLine(MachineState& state, std::string_view line);

}  // namespace vorlath
