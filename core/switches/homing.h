// Homing ("回零"): each axis in the configured order finds its home switch and takes the
// configured home offset as its position. Return to origin (回原点) is a different command.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vorlath {

enum class HomingOutcome : uint8_t {
    Done,
    RefusedEStop,         // the E-stop is active
    NoHomePin,            // an axis in the order has no home switch: nothing moved
    UnusableAxis,         // an axis in the order has no usable pulses per mm: nothing moved
    BackOffBeyondTravel,  // the back-off is longer than an axis's maximum travel: nothing moved
    // A shared home and limit switch is closed and nothing says at which end of the axis the
    // tool stands: either way out could drive into an end, so nothing moved.
    SwitchClosedAtStart,
    LimitReached,    // a limit switch other than the axis's own home switch closed
    SwitchNotFound,  // the search or the latch used up the maximum travel
    SwitchStuck,     // backing off used up the maximum travel without the switch opening
    Aborted,         // an immediate stop, an E-stop or a signal ended it
};

struct HomingReport {
    HomingOutcome outcome = HomingOutcome::Done;
    AxisId axis = AxisId::X;  // the axis it ended on (the failing one, or the last homed)
    int homedAxes = 0;        // how many axes of the order were homed
};

// Needs machine.inputs. For each axis of HomingSettings::order: search toward the switch
// at the search speed until it closes, back off until it reads open kReleaseReadings times
// in a row and then by backOffMm more, approach again at the latch speed, and at the
// first reading that shows it closed set the axis's position (steps, readout, and the
// program's start and target) to the home offset; then pull off by backOffMm at the search
// speed, so a shared home and limit switch is open again. Each phase is bounded by the axis's
// maximum travel, and stops at any limit switch that is not the axis's own home switch;
// the back-off and the pull-off also stop where a shared switch closes again (the far end).
// The speeds are the axis's real speeds in mm/min (axisSpeedStepDelayUs); above the axis's
// start speed, with a ramp on it, a phase ramps, and one that ends at a reading stops beyond
// it (the latch point is the reading's count all the same). Every axis of the order
// is checked before anything moves. A homing that moved and did not find every home leaves
// the position unknown. The step delay in force is kept.
HomingReport homeMachine(Machine& machine);

}  // namespace vorlath
