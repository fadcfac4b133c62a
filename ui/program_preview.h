// The preview: the whole program's tool path, drawn light under the live drawing.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/toolpath_view.h"

namespace vorlath {

// Light blue: clearly under the path dots (green, blue, red) and the silver crosshair.
inline constexpr uint32_t kPreviewRgb = 0xFFB4CDF0u;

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

// The preview image for the view as it stands: the canvas size, white, with the path in
// kPreviewRgb on the view's mapping of steps to pixels (the path dots' own). Drawn again
// only when the path, the size, the zoom or the origin changed.
class PreviewLayer {
public:
    void setPath(PreviewPath path);
    void clearPath();
    const PreviewPath& path() const { return path_; }
    bool hasPath() const { return !path_.empty(); }

    // Null when there is nothing to show.
    const QImage* imageFor(const ToolpathViewState& view, QSize size);

private:
    PreviewPath path_;
    QImage image_;
    bool stale_ = true;
    float ratio_ = 0.0f;
    int32_t originX_ = 0, originY_ = 0;
};

// Live pixels that are the background (white) show the preview's pixel; every other
// pixel is the live one. `live` and `under` have the same size and format (RGB32).
QImage composeOverPreview(const QImage& live, const QImage& under, const QRect& area);

}  // namespace vorlath

namespace vorlath {

// The zoom slider position and the origin that show the box [minX, maxX] x [minY, maxY]
// (steps) whole and centred on a canvas of `size`, `margin` pixels clear of every edge:
// the largest slider position (1..150) whose ratio fits, the origin of the box's centre.
struct ViewFit {
    int sliderPosition = kZoomMinimum;  // the nearest whole per cent of zoomPermille
    int zoomPermille = kZoomMinimumPermille;
    int32_t viewOriginX = 0;
    int32_t viewOriginY = 0;
};
ViewFit fitBox(int64_t minX, int64_t maxX, int64_t minY, int64_t maxY, QSize size, int margin);

}  // namespace vorlath
