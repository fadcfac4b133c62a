// The preview's image of the path, and Fit.
#include "ui/view/program_preview.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "core/numbers.h"

namespace vorlath {

namespace {

// Far outside any canvas, yet safe for the painter's integer arithmetic.
constexpr double kPixelLimit = 1e6;

// Truncates toward zero, then clamps: -3.7 gives -3, and 5e9 gives 1000000.
int pixel(double value) {
    return static_cast<int>(std::clamp(std::trunc(value), -kPixelLimit, kPixelLimit));
}

}  // namespace

void PreviewLayer::setPath(PreviewPath path) {
    path_ = std::move(path);
    stale_ = true;
}

void PreviewLayer::clearPath() { setPath(PreviewPath()); }

// The cached image is reused while the path is unchanged and the size, ratio and origin match the
// last drawing; any change redraws the whole image.
const QImage* PreviewLayer::imageFor(const ToolpathViewState& view, QSize size) {
    if (path_.empty() || size.isEmpty()) return nullptr;
    if (!stale_ && image_.size() == size && ratio_ == view.displayRatio &&
        originX_ == view.viewOriginX && originY_ == view.viewOriginY) {
        return &image_;
    }
    // The image is reallocated only when the size changed; otherwise it is wiped and drawn over in
    // place.
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(packedToRgb(kWhitePacked));
    ratio_ = view.displayRatio;
    originX_ = view.viewOriginX;
    originY_ = view.viewOriginY;
    stale_ = false;
    // The path dots' mapping: x * ratio + originX, height - originY - y * ratio.
    const double ratio = ratio_;
    // Image rows count down while steps count up: with height 368, originY 184 and ratio 0.5, y =
    // 100 steps lands on row 368 − 184 − 50 = 134.
    const double h = size.height();
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(path_.points().size()));
    for (const auto& p : path_.points()) {
        polygon << QPoint(pixel(static_cast<double>(p[0]) * ratio + originX_),
                          pixel(h - originY_ - static_cast<double>(p[1]) * ratio));
    }
    QPainter painter(&image_);
    painter.setPen(QPen(QColor::fromRgb(kPreviewRgb), 1));
    // A one-point path is drawn as a single dot.
    if (polygon.size() == 1) {
        painter.drawPoint(polygon.front());
    } else {
        painter.drawPolyline(polygon);
    }
    return &image_;
}

// Only `area` is copied and composed. It must lie inside both images, since `below` is indexed at
// the same coordinates.
QImage composeOverPreview(const QImage& live, const QImage& under, const QRect& area) {
    QImage out = live.copy(area);
    const uint32_t white = packedToRgb(kWhitePacked);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
        const auto* below = reinterpret_cast<const uint32_t*>(under.constScanLine(area.y() + y));
        for (int x = 0; x < out.width(); ++x) {
            if (row[x] == white) row[x] = below[area.x() + x];
        }
    }
    return out;
}

}  // namespace vorlath

namespace vorlath {

ViewFit fitBox(int64_t minX, int64_t maxX, int64_t minY, int64_t maxY, QSize size, int margin) {
    ViewFit fit;
    // One pixel is kept back because a span drawn from pixel 0 ends on pixel span × ratio. max(1,
    // …) keeps the room positive on a canvas smaller than its margins.
    const double roomX = std::max(1, size.width() - 2 * margin - 1);
    const double roomY = std::max(1, size.height() - 2 * margin - 1);
    const double spanX = static_cast<double>(maxX - minX);
    const double spanY = static_cast<double>(maxY - minY);
    int permille = kZoomMaximumPermille;
    // The ratio as the view stores it, so the fit is exact. The rungs below 10 % are finer
    // than a whole per cent: a small part still fills the canvas.
    const auto fits = [&](int p) {
        const double ratio = displayRatioOfPermille(p);
        return spanX * ratio <= roomX && spanY * ratio <= roomY;
    };
    // The zoom steps down from the maximum until the box fits, or stops at the minimum if it never
    // does. For example, 1000 steps wide on 544 pixels with margin 10 gives room 523, so a ratio
    // of at most 0.523, which the 520‰ rung satisfies.
    while (permille > kZoomMinimumPermille && !fits(permille)) {
        permille = zoomStepPermille(permille, -1);
    }
    fit.zoomPermille = permille;
    // Rounds to the nearest whole per cent: 75‰ gives (75 + 5) / 10 = 8.
    fit.sliderPosition = std::clamp((permille + 5) / 10, kZoomMinimum, kZoomMaximum);
    const double ratio = displayRatioOfPermille(permille);
    const double centreX = (static_cast<double>(minX) + static_cast<double>(maxX)) / 2.0;
    const double centreY = (static_cast<double>(minY) + static_cast<double>(maxY)) / 2.0;
    // Chosen so that centre × ratio + origin equals half the canvas, which puts the box's centre
    // in the middle.
    fit.viewOriginX = truncateToInt32(size.width() / 2.0 - centreX * ratio);
    fit.viewOriginY = truncateToInt32(size.height() / 2.0 - centreY * ratio);
    return fit;
}

}  // namespace vorlath
