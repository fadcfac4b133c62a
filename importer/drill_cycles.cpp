// Drilling cycles as plain moves.
#include "importer/drill_cycles.h"

#include <algorithm>
#include <cmath>

namespace vorlath {

namespace {

// Pecks from R down to the bottom, feeding Q at a time.
Problem peck(PathWriter& path, const DrillHole& hole) {
    // Starts at R, where drillHole leaves the tool, and then holds the Z of the last cut.
    double depth = hole.retractZ;  // deepest Z cut so far
    while (depth > hole.bottomZ) {
        // Each peck goes Q deeper but is clamped to the bottom: R 2, bottom -5 and Q 3 cut to -1,
        // then -4, then -5.
        const double next = std::max(depth - hole.peckMm, hole.bottomZ);
        if (depth < hole.retractZ) {
            // Every peck after the first starts with a rapid move down to the clearance above the
            // depth already cut, capped at R. After a G73 back-off the tool is already at that
            // height.
            const double above = std::min(hole.retractZ, depth + kPeckClearanceMm);
            if (Problem p = path.travel({hole.x, hole.y, above})) return p;
        }
        if (Problem p = path.cut({hole.x, hole.y, next})) return p;
        depth = next;
        if (depth > hole.bottomZ) {
            // There is no retract after the last peck. Otherwise G83 goes back to R, and G73 backs
            // off only the clearance, from -1 to -0.746 in the example.
            const double back = hole.kind == DrillKind::Peck83
                                    ? hole.retractZ
                                    : std::min(hole.retractZ, depth + kPeckClearanceMm);
            if (Problem p = path.travel({hole.x, hole.y, back})) return p;
        }
    }
    return std::nullopt;
}

}  // namespace

Problem drillHole(PathWriter& path, const DrillHole& hole, int64_t maxPecks) {
    if (!(hole.bottomZ < hole.retractZ)) return NoteMessage{NoteCode::HoleBottomNotBelowR};
    const bool pecking = hole.kind == DrillKind::Peck83 || hole.kind == DrillKind::ChipBreak73;
    if (pecking) {
        if (!(hole.peckMm > 0.0)) return NoteMessage{NoteCode::PeckNeedsQ};
        // Bounds the peck count, which is the ceiling of depth over Q: 7 mm at Q 3 gives 2.33, so
        // three pecks, refused when maxPecks is 2.
        if (!((hole.retractZ - hole.bottomZ) / hole.peckMm <= static_cast<double>(maxPecks))) {
            return NoteMessage{NoteCode::TooManyPecks, {std::to_string(maxPecks)}};
        }
    }
    const Point3 start = path.position();
    const double clearZ = hole.returnToOldZ ? std::max(start[2], hole.retractZ) : hole.retractZ;
    // Z rises at the current X/Y before any X/Y travel, and it falls to R only once the tool is
    // over the hole.
    const double travelZ = std::max(start[2], hole.retractZ);
    if (Problem p = path.travel({start[0], start[1], travelZ})) return p;
    if (Problem p = path.travel({hole.x, hole.y, travelZ})) return p;
    if (Problem p = path.travel({hole.x, hole.y, hole.retractZ})) return p;
    if (pecking) {
        if (Problem p = peck(path, hole)) return p;
    } else if (Problem p = path.cut({hole.x, hole.y, hole.bottomZ})) {
        return p;
    }
    return path.travel({hole.x, hole.y, clearZ});
}

}  // namespace vorlath
