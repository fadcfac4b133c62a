// Single-axis moves for homing and the touch-off: step by step, each bounded, at a
// configured speed, with the switches read between the steps.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vorlath {

// LimitClosed: the moving axis's limit switch, when it is not the switch the phase reads,
// closed during the phase, or a switch stepped away from closed again (stepAwayBy).
enum class PhaseEnd : uint8_t { Reached, TravelUsed, Aborted, LimitClosed };

// Steps needed for `mm` on an axis of `stepSizeMm` (> 0), rounded up; 0 for mm <= 0.
int64_t stepsForDistance(double mm, float stepSizeMm);

// Sets the step delay of `speedMmPerMin`, the real speed of `axis` (axisSpeedStepDelayUs),
// for its lifetime.
class SwitchMoveScope {
public:
    SwitchMoveScope(Machine& machine, AxisId axis, int32_t speedMmPerMin);
    ~SwitchMoveScope();
    SwitchMoveScope(const SwitchMoveScope&) = delete;
    SwitchMoveScope& operator=(const SwitchMoveScope&) = delete;
    void setSpeed(int32_t speedMmPerMin);
    // A step delay of the fifteen's rule (stepDelayFor), for a move at one of their speeds.
    void setDelayUs(int32_t delayUs) { machine_.state.stepDelayUs = delayUs; }

private:
    Machine& machine_;
    AxisId axis_;
    int32_t savedDelayUs_;
};

// Every phase below steps at the step delay in force, unramped where the axis has no ramp or
// the speed is no more than its start speed (it then stops at the step the switch is read
// at); above it, ramped over the phase's steps from and to the start speed, and a phase that
// ends at a switch reading slows from there to a stop along its ramp (v^2 / 2a further on):
// the reading, not where the axis stopped, is what counts (`reachedAt`).

// Steps `axis` toward `direction` until input `input` reads closed (`closed` true) or has
// read open InputMonitor::kReleaseReadings times in a row (`closed` false), reading it
// before every step; at most `maxSteps` steps. Stops where the axis's own limit switch, when
// it is not `input`, closes (the input monitor stops the other axes' limits). `reachedAt`,
// when given, gets the axis's count at the reading that ended the phase (Reached).
PhaseEnd stepUntilSwitch(Machine& machine, int input, AxisId axis, int direction, bool closed,
                         int64_t maxSteps, int32_t* reachedAt = nullptr);

// Exactly `steps` steps (fewer when aborted).
PhaseEnd stepBy(Machine& machine, AxisId axis, int direction, int64_t steps);

// `steps` steps away from switch `input`, stopping (LimitClosed) where the axis's limit
// switch closes (as stepUntilSwitch), or where `input` reads closed after it has read open
// InputMonitor::kReleaseReadings times in a row: a shared home and limit switch closing again
// is the other end of the axis.
PhaseEnd stepAwayBy(Machine& machine, int input, AxisId axis, int direction, int64_t steps);

// Watches the limit switch of `axis` during one phase, unless it is input `phaseSwitch`
// (a shared home and limit switch, which the phase reads itself). The input monitor lets
// homing step past the axis's limit, so the phase asks this before every step. A switch
// closed when the phase begins counts only once it has opened: the phase may be leaving it.
class LimitWatch {
public:
    LimitWatch(const Machine& machine, AxisId axis, int phaseSwitch);
    // True when the watched switch reads closed after it has read open.
    bool closed(Machine& machine);

private:
    int input_ = -1;
    bool seenOpen_ = false;
};

// The axis's position becomes `steps`; the readout and the program's start and target follow
// (X and Y in program units, when the scale can divide).
void setAxisPosition(Machine& machine, AxisId axis, int32_t steps);

}  // namespace vorlath
