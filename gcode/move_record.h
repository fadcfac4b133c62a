// The move record: what one program line leaves for the stages after the interpreter.
#pragma once

#include <cstdint>

#include "core/machine/machine_state.h"
#include "core/machine/pause_settings.h"
#include "core/machine/tool_change_settings.h"

namespace vorlath {

// One program line, interpreted: the program's point before and after it, the speed and
// output it leaves in force, and the requests it makes of the run. Plain values, so a line
// read ahead can wait in a queue and be applied to the machine's record when its turn
// comes. X/Y in program units (unscaled), Z in mm, as in MachineState.
struct MoveRecord {
    int32_t line = 0;            // 1-based number of the line in the program
    float start[kAxisCount]{};   // the program's point before the line
    float target[kAxisCount]{};  // and after it (modal: unchanged axes keep their value)
    int32_t stepDelayUs = 0;     // half-period of a step at the speed in force after it
    bool outputWanted = false;   // the spindle/laser output asked for after it
    bool endsRun = false;        // M2: the run stops after this line, lineNumber back to 1
    bool hasM0 = false;          // a word M0/M00: a program pause, where pauses are on
    bool hasM1 = false;          // a word M1/M01: a pause with the optional stop ticked
    // Where tool change is on: a word M6/M06 asks for a tool change before the line's move,
    // to `tool`, the tool of the line's T word or of the last one before it (-1: none named).
    bool changesTool = false;
    int32_t tool = -1;  // the tool chosen after the line (modal)
    // Where pauses or tool change are on: the line holds an operator message "(MSG, text)"
    // (operatorMessageOf gives its text).
    bool hasMessage = false;
};

// Whether the run pauses after the line of `record` with the machine's pause settings: M0
// where program pauses are on, M1 where the optional stop is ticked as well.
inline bool asksPause(const MoveRecord& record, const PauseSettings& settings) {
    return settings.programPauses && (record.hasM0 || (settings.optionalStop && record.hasM1));
}

// Whether the run stops for a tool change at the line of `record` with the machine's
// tool-change settings.
inline bool asksToolChange(const MoveRecord& record, const ToolChangeSettings& settings) {
    return settings.enabled && record.changesTool;
}

}  // namespace vorlath
