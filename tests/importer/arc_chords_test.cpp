// Arcs checked against the true circle: every chord within the tolerance of the arc, the
// arc within the tolerance of its chords, the end point exact, the sweep and direction right.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "tests/importer/import_test_support.h"

namespace vorlath {
namespace {

constexpr double kPi = std::numbers::pi;

struct Arc {
    const char* name;
    const char* source;        // moves to the start, then the arc
    double cx, cy, r;          // the true circle
    double startAngle, sweep;  // radians; negative sweep is clockwise
    double z0, z1;
    const char* end;  // the arc's last output line
    double chordMm = 0.01;
};

struct Point {
    double x, y, z;
};

// The points the tool goes through, from the origin where it starts, read the way the
// controller reads them.
std::vector<Point> pointsOf(const std::vector<std::string>& lines) {
    std::vector<Point> points = {{0, 0, 0}};
    for (const std::string& line : lines) {
        if (line == "M2") break;
        const std::size_t x = line.find('X'), y = line.find('Y'), z = line.find('Z');
        points.push_back({toNumber(line.substr(x + 1)), toNumber(line.substr(y + 1)),
                          toNumber(line.substr(z + 1))});
    }
    return points;
}

double distanceToSegment(double px, double py, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Names the case in test listings (instead of its bytes).
void PrintTo(const Arc& c, std::ostream* os) { *os << c.name; }

class ArcAgainstCircle : public ::testing::TestWithParam<Arc> {};

TEST_P(ArcAgainstCircle, ChordsWithinToleranceEndExact) {
    const Arc& arc = GetParam();
    ImportOptions options;
    options.chordMm = arc.chordMm;
    const std::vector<std::string> lines = test::converted(arc.source, options);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], arc.end);

    std::vector<Point> all = pointsOf(lines);
    // From the arc's start: the first point on the circle at startAngle.
    const double sx = arc.cx + arc.r * std::cos(arc.startAngle);
    const double sy = arc.cy + arc.r * std::sin(arc.startAngle);
    std::size_t first = 0;
    while (first < all.size() && std::hypot(all[first].x - sx, all[first].y - sy) > 1e-4) ++first;
    ASSERT_LT(first, all.size());
    const std::vector<Point> points(all.begin() + first, all.end());

    double swept = 0.0, largestError = 0.0, largestZStep = 0.0;
    double previousAngle = arc.startAngle;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        largestZStep = std::max(largestZStep, std::fabs(b.z - a.z));
        if (a.x == b.x && a.y == b.y) continue;  // a Z-only line of a rising helix
        // Points along the chord stay near the circle...
        for (int k = 0; k <= 20; ++k) {
            const double t = k / 20.0;
            const double px = a.x + (b.x - a.x) * t, py = a.y + (b.y - a.y) * t;
            largestError =
                std::max(largestError, std::fabs(std::hypot(px - arc.cx, py - arc.cy) - arc.r));
        }
        // ...and the arc between the chord's ends stays near the chord.
        double angle = std::atan2(b.y - arc.cy, b.x - arc.cx);
        double step = std::remainder(angle - previousAngle, 2 * kPi);
        if (std::fabs(step) < 1e-9 && std::hypot(b.x - a.x, b.y - a.y) > 1e-3) step = 2 * kPi;
        EXPECT_GE(step * arc.sweep, 0.0) << "chord " << i << " runs the wrong way";
        for (int k = 1; k < 20; ++k) {
            const double at = previousAngle + step * k / 20.0;
            largestError =
                std::max(largestError, distanceToSegment(arc.cx + arc.r * std::cos(at),
                                                         arc.cy + arc.r * std::sin(at), a, b));
        }
        swept += step;
        previousAngle = angle;
    }
    EXPECT_LE(largestError, arc.chordMm);
    EXPECT_NEAR(swept, arc.sweep, 1e-3);
    EXPECT_LE(largestZStep, arc.chordMm);
    EXPECT_GT(points.size(), 2u);
}

const Arc kArcs[] = {
    {"quarter_cw_by_centre", "G0 X10 Y0\nG2 X0 Y-10 I-10 J0\n", 0, 0, 10, 0, -kPi / 2, 0, 0,
     "G1 X0 Y-10 Z0"},
    {"half_ccw_by_radius", "G0 X0 Y0\nG3 X20 Y0 R10\n", 10, 0, 10, kPi, kPi, 0, 0, "G1 X20 Y0 Z0"},
    {"three_quarters_by_negative_radius", "G0 X0 Y0\nG3 X10 Y10 R-10\n", 10, 0, 10, kPi, 1.5 * kPi,
     0, 0, "G1 X10 Y10 Z0"},
    {"full_circle", "G0 X5 Y0\nG2 X5 Y0 I-5 J0\n", 0, 0, 5, 0, -2 * kPi, 0, 0, "G1 X5 Y0 Z0"},
    {"absolute_centre", "G90.1\nG0 X5 Y3\nG3 X3 Y5 I3 J3\n", 3, 3, 2, 0, kPi / 2, 0, 0,
     "G1 X3 Y5 Z0"},
    {"helix_down_two_turns", "G0 X10 Y0\nG3 X10 Y0 Z-2 I-10 J0 P2\n", 0, 0, 10, 0, 4 * kPi, 0, -2,
     "G1 X10 Y0 Z-2"},
    {"helix_up", "G0 X10 Y0 Z-1\nG3 X-10 Y0 Z1 I-10 J0\n", 0, 0, 10, 0, kPi, -1, 1,
     "G1 X-10 Y0 Z1"},
    {"inches", "G20\nG0 X1 Y0\nG3 X0 Y1 I-1 J0\n", 0, 0, 25.4, 0, kPi / 2, 0, 0, "G1 X0 Y25.4 Z0"},
    {"fine_tolerance", "G0 X50 Y0\nG3 X-50 Y0 I-50 J0\n", 0, 0, 50, 0, kPi, 0, 0, "G1 X-50 Y0 Z0",
     0.001},
    {"coarse_tolerance", "G0 X50 Y0\nG2 X-50 Y0 I-50 J0\n", 0, 0, 50, 0, -kPi, 0, 0,
     "G1 X-50 Y0 Z0", 0.5},
    {"odd_end_point", "G0 X1.2345 Y0\nG3 X0 Y1.2345 I-1.2345\n", 0, 0, 1.2345, 0, kPi / 2, 0, 0,
     "G1 X0 Y1.2345 Z0"},
};

INSTANTIATE_TEST_SUITE_P(Import, ArcAgainstCircle, ::testing::ValuesIn(kArcs),
                         [](const auto& info) { return std::string(info.param.name); });

// The helix's Z follows the angle: at every point, Z is where the true helix has it.
TEST(ArcHelix, ZFollowsTheAngle) {
    const std::vector<std::string> lines = test::converted("G0 X10 Y0\nG3 X-10 Y0 Z-1 I-10 J0\n");
    for (const std::string& line : lines) {
        if (line == "M2" || line.starts_with("G0")) continue;
        const double x = toNumber(line.substr(line.find('X') + 1));
        const double y = toNumber(line.substr(line.find('Y') + 1));
        const double z = toNumber(line.substr(line.find('Z') + 1));
        const double angle = std::atan2(y, x);  // 0..pi on this half turn
        EXPECT_NEAR(z, -angle / kPi, 0.0002) << line;
    }
}

}  // namespace
}  // namespace vorlath
