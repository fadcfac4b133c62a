// The machine's settings for tool changes written in programs (T and M6).
#pragma once

namespace vorlath {

// All off by default: a machine set up without these keys runs programs exactly as before
// (T and M6 mean nothing to the plain dialect). Coordinates are in the program's
// millimetres, as the readouts show them.
struct ToolChangeSettings {
    bool enabled = false;  // M6 (with its T word) stops the run for a tool change
    // Where the change happens; an axis without its key stays where the tool stopped.
    bool hasPosition[2]{};      // X, Y
    float positionMm[2]{};      // X, Y (mm)
    bool hasClearance = false;  // clearanceMm is set
    float clearanceMm = 0.0f;   // Z (mm) the tool rises to before any X/Y travel to the
                                // change
    bool reprobe = false;       // after the change a touch-off sets the new tool's Z zero
    // Where that touch-off happens (the plate's place); an axis without its key: where the
    // tool stands after the change.
    bool hasProbePlace[2]{};
    float probePlaceMm[2]{};

    bool operator==(const ToolChangeSettings&) const = default;
};

}  // namespace vorlath
