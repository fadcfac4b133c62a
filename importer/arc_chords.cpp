// Arcs to chords.
#include "importer/arc_chords.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "importer/line_words.h"
#include "importer/output_program.h"

namespace vorlath {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Radii of the start and end may differ by this much (mm) plus a thousandth of the radius:
// CAM tools round the centre and the end separately.
constexpr double kRadiusSlackMm = 0.002;

// The sweep (radians, > 0) from angle a0 to a1 in the arc's direction; equal angles are a
// full turn.
double sweepOf(double a0, double a1, bool clockwise, bool fullCircle) {
    if (fullCircle) return kTwoPi;
    double sweep = clockwise ? a0 - a1 : a1 - a0;
    while (sweep <= 0.0) sweep += kTwoPi;
    while (sweep > kTwoPi) sweep -= kTwoPi;
    return sweep;
}

}  // namespace

std::variant<std::vector<Point3>, NoteMessage> arcChords(const ArcRequest& arc) {
    const double sx = arc.start[0] - arc.centre[0], sy = arc.start[1] - arc.centre[1];
    const double ex = arc.end[0] - arc.centre[0], ey = arc.end[1] - arc.centre[1];
    const double r0 = std::hypot(sx, sy), r1 = std::hypot(ex, ey);
    if (!(r0 > 1e-9) || !(r1 > 1e-9)) return NoteMessage{NoteCode::ArcRadiusZero};
    if (r0 > kMaxArcRadiusMm || r1 > kMaxArcRadiusMm) {
        return NoteMessage{NoteCode::ArcRadiusBeyond,
                           {numberText(std::max(r0, r1)), numberText(kMaxArcRadiusMm)}};
    }
    if (std::fabs(r0 - r1) > kRadiusSlackMm + 0.001 * r0) {
        return NoteMessage{NoteCode::ArcEndOffArc, {numberText(r0), numberText(r1)}};
    }
    const bool fullCircle = std::hypot(arc.end[0] - arc.start[0], arc.end[1] - arc.start[1]) < 1e-9;
    const double a0 = std::atan2(sy, sx);
    const double sweep = sweepOf(a0, std::atan2(ey, ex), arc.clockwise, fullCircle) +
                         kTwoPi * static_cast<double>(arc.extraTurns);

    const double rMax = std::max(r0, r1);
    // Rounding each end point to 0.0001 mm moves a chord by up to 0.00007 mm.
    const double tolerance = arc.toleranceMm - kRoundingAllowanceMm;
    // Half the angle one chord may span; a radius within half the tolerance allows any.
    const double halfSpan =
        tolerance >= 2.0 * rMax ? std::numbers::pi : std::acos(1.0 - tolerance / rMax);
    const double dz = arc.end[2] - arc.start[2];
    const double needed =
        std::max({1.0, std::ceil(sweep / (2.0 * halfSpan)), std::ceil(std::fabs(dz) / tolerance)});
    if (!(needed <= static_cast<double>(arc.maxChords))) {
        const std::string count =
            needed < 1e15 ? std::to_string(static_cast<int64_t>(needed)) : std::string("over 1e15");
        return NoteMessage{NoteCode::ArcTooManyChords,
                           {count, numberText(arc.toleranceMm), std::to_string(arc.maxChords)}};
    }
    const auto n = static_cast<int64_t>(needed);
    const double direction = arc.clockwise ? -1.0 : 1.0;
    std::vector<Point3> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int64_t i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double angle = a0 + direction * sweep * t;
        const double r = r0 + (r1 - r0) * t;
        points.push_back({arc.centre[0] + r * std::cos(angle), arc.centre[1] + r * std::sin(angle),
                          arc.start[2] + dz * t});
    }
    points.push_back(arc.end);
    return points;
}

}  // namespace vorlath
