// Drilling cycles G81, G82, G83 and G73 as plain moves.
#pragma once

#include <string>

#include "importer/path_writer.h"

namespace vorlath {

enum class DrillKind { Plain81, Dwell82, Peck83, ChipBreak73 };

// One hole, everything in output millimetres.
struct DrillHole {
    DrillKind kind = DrillKind::Plain81;
    double x = 0.0, y = 0.0;
    double bottomZ = 0.0;      // Z of the hole's bottom
    double retractZ = 0.0;     // the R plane
    double peckMm = 0.0;       // Q: depth of one peck (G83, G73)
    bool returnToOldZ = true;  // G98: back to the higher of the old Z and R; G99: to R
};

// Between pecks G83 goes back down to this far above the depth already cut, and G73
// backs off by this much to break the chip (0.010 inch, as common controllers do).
inline constexpr double kPeckClearanceMm = 0.254;

// Z up to R if below it, X/Y to the hole, Z to R, feed to the bottom (in pecks for G83 and
// G73), then back to the old Z (G98) or R (G99), all at rapid speed but the feeds.
Problem drillHole(PathWriter& path, const DrillHole& hole, int64_t maxPecks);

}  // namespace vorlath
