// The program being written: dialect lines with all three axes, in 0.0001 mm, and its bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "importer/import_types.h"

namespace vorlath {

// Output coordinates are whole multiples of 0.0001 mm (the readouts' resolution), rounded
// to nearest with halves away from zero, so every number is a plain decimal of at most four
// places that the controller's interpreter reads exactly. Coordinates beyond this bound are
// refused: they are no engraving job, and a float target would no longer hold 0.0001 mm.
inline constexpr double kMaxCoordinateMm = 100000.0;
inline constexpr int64_t kTicksPerMm = 10000;

using Ticks = int64_t;

// What rounding to 0.0001 mm may add to a path's distance from the true one (a point moves
// by at most 0.00005 mm on each axis, 0.00007 mm in the plane); tolerances keep this back.
inline constexpr double kRoundingAllowanceMm = 0.0001;

// A point in output resolution. Only values within kMaxCoordinateMm may be converted.
struct TickPoint {
    Ticks axis[3]{};
    bool operator==(const TickPoint&) const = default;
};

Ticks toTicks(double mm);

// "12.5", "-0.0001", "0": the shortest plain decimal of a tick count.
std::string formatTicks(Ticks ticks);

enum class Motion { Rapid, Cut };  // G0 / G1

class OutputProgram {
public:
    explicit OutputProgram(int64_t maxLines) : maxLines_(maxLines) {}

    // Where the tool stands: the last point written, or the origin before any line.
    const TickPoint& position() const { return position_; }

    // Appends "G0 X.. Y.. Z.." or "G1 ..." unless `to` is where the tool stands. False when
    // the line limit is reached (nothing appended).
    bool lineTo(Motion motion, const TickPoint& to);

    // Appends `code` ("M3", "M5") as a line of its own. False when the line limit is
    // reached (nothing appended).
    bool codeLine(std::string_view code);

    // Appends "M2" and returns the whole text; the object is done with.
    std::string finish();

    int64_t lines() const { return lines_; }
    int64_t maxLines() const { return maxLines_; }
    bool hasExtents() const { return moved_; }
    const TickPoint& minimum() const { return min_; }
    const TickPoint& maximum() const { return max_; }

private:
    int64_t maxLines_;
    int64_t lines_ = 0;
    bool moved_ = false;
    std::string text_;
    TickPoint position_;
    TickPoint min_, max_;
};

}  // namespace vorlath
