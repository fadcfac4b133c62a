// The Z touch-off ("对刀"): Z goes down onto a plate of known thickness until the probe
// shows contact, Z takes the plate's thickness at the contact point, then lifts.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vorlath {

enum class TouchOffOutcome : uint8_t {
    Done,
    RefusedEStop,         // the E-stop is active
    NoProbePin,           // no input is the probe
    ProbeInContact,       // the probe shows contact before moving ("探针已接通：请检查")
    UnusableAxis,         // Z has no usable pulses per mm
    RetractBeyondTravel,  // the retract is longer than Z's maximum travel: nothing moved
    NoContact,            // the travel was used up without contact: Z is not set
    Aborted,              // an immediate stop, an E-stop or a signal ended it
};

struct TouchOffReport {
    TouchOffOutcome outcome = TouchOffOutcome::Done;
    int32_t contactSteps = 0;  // Z's step count latched at the first contact reading
    int32_t stoppedSteps = 0;  // where Z stood when the probing move had stopped
    int32_t zSteps = 0;        // Z's position at the end (after it was set and lifted)
};

// Needs machine.inputs. Moves Z down at the probe speed, at most travelMm; the probe is
// read before every step and Z's step count is latched at the first reading that shows
// contact. The probe speed is Z's real speed in mm/min. Without ramps on Z, or at a probe
// speed within Z's start speed, no further step is made; above it the move slows to a stop
// along its ramp, so it stops beyond the latched point, which is what counts. With a second
// speed, Z lifts until the probe opens and by the retract, and probes again at that speed
// (at most three retracts), and the second contact counts. Z's position is then shifted so that the
// contact point equals the plate thickness, and Z lifts to the retract above the contact
// point (from wherever a ramped probe stopped), so it always ends at the plate thickness plus
// the retract. A retract longer than Z's
// maximum travel (HomingSettings::maxTravelMm) is refused before anything moves. The step delay in
// force is kept.
TouchOffReport touchOffZ(Machine& machine);

}  // namespace vorlath
