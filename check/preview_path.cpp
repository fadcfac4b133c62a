// PreviewPath: adding positions, and thinning them to the bound.
#include "check/preview_path.h"

#include <algorithm>
#include <cstdlib>

namespace vorlath {

namespace {

// True when both coordinates differ by less than `spacing`, so a point is near anything inside an
// open square around `b`.
bool near(const std::array<int64_t, 2>& a, const std::array<int64_t, 2>& b, int64_t spacing) {
    return std::llabs(a[0] - b[0]) < spacing && std::llabs(a[1] - b[1]) < spacing;
}

}  // namespace

void PreviewPath::add(int64_t x, int64_t y) {
    const std::array<int64_t, 2> p{x, y};
    if (points_.empty()) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        points_.push_back(p);
        last_ = p;
        lastKept_ = true;
        return;
    }
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
    // Bounds and last_ follow every position, even one that is not kept.
    last_ = p;
    // A point within spacing of the last kept point is dropped; finish can still append it from
    // last_.
    if (p == points_.back() || near(p, points_.back(), spacing_)) {
        lastKept_ = false;
        return;
    }
    points_.push_back(p);
    lastKept_ = true;
    if (points_.size() > kMaxPoints) thin();
}

void PreviewPath::finish() {
    // Ends the path at the final position even when add dropped it.
    if (!lastKept_ && !points_.empty()) points_.push_back(last_);
    lastKept_ = true;
}

void PreviewPath::thin() {
    spacing_ *= 2;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        // The doubled spacing is measured against the last kept point; the first and last points
        // always stay.
        if (near(points_[i], points_[kept - 1], spacing_) && i + 1 != points_.size()) continue;
        points_[kept++] = points_[i];
    }
    points_.resize(kept);
}

}  // namespace vorlath
