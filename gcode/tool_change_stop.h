// The run's stop for a tool change: up to the clearance, over to the change position, a wait
// for the operator, an optional touch-off for the new tool, and the way back.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"
#include "gcode/move_record.h"

namespace vorlath {

// A tool change the run waits at. Kept by the runner between the stop and 继续 or 停止; the
// line's own move (an M6 line may hold one) runs once the tool is back.
struct ToolChangeWait {
    bool active = false;
    int32_t line = 0;                 // the line of the M6
    int32_t tool = -1;                // the tool asked for (-1: none named)
    int32_t stopSteps[kAxisCount]{};  // where the run stopped, in steps
    float programZ = 0.0f;            // the program's Z there (mm): the height the new tool
                                      // returns to after a touch-off
    double entrySpeed = 0.0;          // the junctions planned for the line's move
    double exitSpeed = 0.0;
    bool probed = false;       // the touch-off for the new tool is done
    bool probeFailed = false;  // the last 继续's touch-off failed: still waiting
};

enum class ToolChangeStep {
    Done,     // the tool stands where the run stopped (the line's move may follow)
    Waiting,  // the run waits for the operator (at the change position, or again after a
              // touch-off that failed or a pause on the way back)
    Aborted,  // an immediate stop, an E-stop or a limit ended a motion
};

// At line `record` (asksToolChange): the previous move has ended at the start speed; keeps
// where the tool stands in `wait`, raises Z to the clearance (never lowers it), travels X/Y to
// the change position (an axis without one stays) at the maximum feed speed. Waiting, or
// Aborted. A pause on the way ends the travel early: the run waits there.
ToolChangeStep stopForToolChange(Machine& machine, const MoveRecord& record, ToolChangeWait& wait);

// 继续 at a tool change: with re-probe on, up to the clearance, over to the plate's place and
// a touch-off (touchOffZ) that sets the new tool's Z; then the way back to where the run
// stopped as after a pause (raise, travel, lower at the milling speed), Z at the program's
// Z in the new tool's zero where it was probed. The program's point is left as it was.
// Done (wait.active cleared), Waiting (the touch-off failed: probeFailed; or a pause on the
// way back), or Aborted.
ToolChangeStep continueAfterToolChange(Machine& machine, ToolChangeWait& wait);

// 停止 at a tool change: the run ends there. The program's point stays where the run stopped
// and its next line is the M6 again, so a later Start makes the change it skipped.
void dropToolChange(MachineState& state, ToolChangeWait& wait);

}  // namespace vorlath
