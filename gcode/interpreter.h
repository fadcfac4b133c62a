// The G-code line interpreter: the words of a line into targets, speed, output and M2, and
// a program line into its move record.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/machine/machine_state.h"
#include "gcode/move_record.h"

namespace vorlath {

// Reads `entryText` (the runner's entry line, to which the caller has appended " \r\n") word by
// word, the words being the pieces between single spaces, and for each word in turn:
//   starts with "M2"     -> lineNumber = 1, stopRequested = 1 (M20 too; M30 not)
//   contains "G1"        -> stepDelayUs = stepDelayFor(maxMillingSpeed)   (G10 too)
//   contains "G0"        -> stepDelayUs = stepDelayFor(maxFeedSpeed)      (G01, G02 too)
//   contains "X"/"Y"/"Z" -> target = toNumber(everything after the first such letter)
//   M3/M4, M5            -> outputWanted = true / false, only with an output pin set
//   T<digits>            -> tool = the number, only with tool change on
// A word may pass several tests (G1X10). Coordinates and speed are modal, the last word
// wins. Reading ends at the word "\r\n", or after the last word when there is none. Moves
// nothing; the caller runs executeMove next.
void interpretEntryLine(MachineState& state, std::string_view entryText);

// The one interpretation of a program line, for every stage that follows a program: the
// run, its look-ahead, the program check and the state before a chosen line. `state` holds
// the program's point, speed and output as the lines before left them, and the settings the
// words are read with. The point becomes the start (start = target), then the line is read
// as interpretEntryLine reads the entry box holding it with " \r\n" (the words of the
// line, then the line end; a line read from a file never holds "\r\n", and lines of any
// length are read without building that text). Returns what the line left; moves nothing.
MoveRecord interpretLine(MachineState& state, int32_t lineNumber, std::string_view line);

// Leaves in `state` what interpreting the record's line there leaves (start, target, speed,
// output, and for M2 the stop request and line number 1), for a record interpreted from the
// point, speed, output and settings `state` holds. A stop requested before stays requested.
void applyMoveRecord(MachineState& state, const MoveRecord& record);

// The text of the first operator message "(MSG, text)" of `line` (from the word that begins
// with "(MSG," to the next ')' or the line's end, blanks around it removed), or nothing.
std::optional<std::string_view> operatorMessageOf(std::string_view line);

}  // namespace vorlath
