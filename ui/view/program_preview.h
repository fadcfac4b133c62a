// The preview: the whole program's tool path, drawn light under the live drawing.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <cstdint>

#include "check/preview_path.h"
#include "ui/view/toolpath_view.h"

namespace vorlath {

// Light blue: clearly under the path dots (green, blue, red) and the silver crosshair.
inline constexpr uint32_t kPreviewRgb = 0xFFB4CDF0u;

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
