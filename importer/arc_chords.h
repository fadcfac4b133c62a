// Arcs of the XY plane (helical in Z) as chords within a tolerance of the true arc.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "importer/import_messages.h"

namespace vorlath {

using Point3 = std::array<double, 3>;  // mm

struct ArcRequest {
    Point3 start{}, end{};
    double centre[2]{};         // X, Y
    bool clockwise = false;     // G2; G3 is counter-clockwise
    int64_t extraTurns = 0;     // whole turns beyond the first (P words above 1)
    double toleranceMm = 0.01;  // largest distance of a rounded chord from the arc; Z step too
    int64_t maxChords = 100000;
};

// The chords' end points after the start; the last is `end` exactly. Start equal to end in
// X/Y is a full circle. The radius may change from start to end by a little (the source's
// rounding): the path is then the spiral between the two radii. The message is a reason for
// refusing the arc: no radius, end not on the arc, or more than maxChords chords.
//
// n chords of an arc of radius r and sweep s each span s/n; the farthest point of a chord
// from the arc is its middle, at r(1 - cos(s/2n)), so n = ceil(s / (2 acos(1 - tol/r))).
// Helical arcs also keep each chord's Z step within the tolerance.
std::variant<std::vector<Point3>, NoteMessage> arcChords(const ArcRequest& arc);

// Largest radius accepted (mm): beyond it an arc is a straight line to the controller's
// resolution and its centre is far outside any machine.
inline constexpr double kMaxArcRadiusMm = 1.0e7;

}  // namespace vorlath
