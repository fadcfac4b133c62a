// The preview's path: the X/Y positions a whole program passes through, thinned to a
// bounded number of points.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlath {

// The X/Y positions a program's moves pass through, in steps, thinned to at most
// kMaxPoints: a point closer than `spacing` steps (on both axes) to the last one kept is
// dropped, and when the path outgrows the bound the spacing doubles and the kept points are
// thinned again. A million-line program thus costs a few MiB, and at the zooms where the
// whole of it fits on the canvas the thinning is below a pixel. The bounds are exact.
class PreviewPath {
public:
    static constexpr std::size_t kMaxPoints = std::size_t{1} << 18;

    // The first position (where the run starts), then one per move.
    void add(int64_t xSteps, int64_t ySteps);
    // Keeps the last position added, whatever the spacing.
    void finish();

    const std::vector<std::array<int64_t, 2>>& points() const { return points_; }
    bool empty() const { return points_.empty(); }
    // Minimum and maximum of X and Y over every position added.
    int64_t minX() const { return minX_; }
    int64_t maxX() const { return maxX_; }
    int64_t minY() const { return minY_; }
    int64_t maxY() const { return maxY_; }
    int64_t spacing() const { return spacing_; }

private:
    void thin();

    std::vector<std::array<int64_t, 2>> points_;
    std::array<int64_t, 2> last_{};  // the last position added
    bool lastKept_ = true;
    int64_t spacing_ = 1;
    int64_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

}  // namespace vorlath
