// The machine's settings for pauses written in programs and for runs from a chosen line.
#pragma once

namespace vorlath {

// All off by default: a machine set up without these keys runs programs exactly as before
// (M0 and M1 mean nothing to the plain dialect).
struct PauseSettings {
    bool programPauses = false;  // M0 pauses before the next line; M1 too when optionalStop
    bool optionalStop = false;   // the optional stop is ticked: M1 pauses
    bool hasClearance = false;   // clearanceMm is set
    float clearanceMm = 0.0f;    // safe Z (mm) for the approach of a run from a chosen line;
                                 // unset: the highest Z the program reached before that line

    bool operator==(const PauseSettings&) const = default;
};

}  // namespace vorlath
