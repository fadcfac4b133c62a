// The tool-path view: pixel work on the canvas image, zoom, pan and recentring.
#include "ui/view/toolpath_view.h"

#include <sys/mman.h>

#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numbers.h"
#include "ui/view/canvas_widget.h"

namespace vorlath {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

// Raster op "pen AND NOT destination" on one RGB32 pixel; the alpha byte stays opaque.
inline void maskPenNot(uint32_t* pixel, uint32_t pen) { *pixel = kOpaque | (pen & ~*pixel); }

inline bool inside(int32_t v, int32_t size) {
    return static_cast<uint32_t>(v) < static_cast<uint32_t>(size);
}

// The canvas image's pixels in memory that the kernel may back with 2 MiB pages. A crosshair
// column touches one pixel in every row, and rows lie a page or so apart: with 4 KiB pages a
// column pass costs a TLB miss per row, several microseconds inside a move, where the TLB
// has gone cold between steps; one or two huge pages hold the whole canvas. Freed with the
// last copy of the image. Falls back to an ordinary image.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

void releasePixels(void* pixels) { std::free(pixels); }

QImage canvasImage(QSize size) {
    const qsizetype bytesPerLine = static_cast<qsizetype>(size.width()) * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * size.height();
    const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* pixels = std::aligned_alloc(kHugePageBytes, rounded);
    if (pixels == nullptr) return QImage(size, QImage::Format_RGB32);
    ::madvise(pixels, rounded, MADV_HUGEPAGE);  // a hint; without it the pages are ordinary
    return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), bytesPerLine,
                  QImage::Format_RGB32, releasePixels, pixels);
}

}  // namespace

QString zoomLabelText(float displayRatio) {
    const double percent = roundHalfEven(static_cast<double>(displayRatio) * 100.0, 1);
    QString number;
    if (std::isfinite(percent) && percent == std::trunc(percent) && std::fabs(percent) < 1e15) {
        number = QString::number(static_cast<qint64>(percent));
    } else {
        number = QString::number(percent, 'f', 1);  // always '.', whatever the locale
    }
    return ToolpathView::tr("显示比例:") + number + QLatin1Char('%');
}

ToolpathView::ToolpathView(const MachineState& machine, QSize canvasSize, QObject* parent)
    : QObject(parent), machine_(machine) {
    resizeCanvas(canvasSize);
}

ToolpathView::~ToolpathView() {
    if (canvas_ != nullptr) canvas_->view_ = nullptr;
}

void ToolpathView::bindControls(QSlider* zoomSlider, QLabel* zoomLabel, QScrollBar* horizontal,
                                QScrollBar* vertical) {
    zoomSlider_ = zoomSlider;
    zoomLabel_ = zoomLabel;
    horizontal_ = horizontal;
    vertical_ = vertical;
    // actionTriggered comes from the operator's actions only (drag, keys, clicks, wheel),
    // never from setValue/setMaximum by the program. The new position is already in
    // sliderPosition(), the old one still in value().
    if (zoomSlider != nullptr) {
        connect(zoomSlider, &QAbstractSlider::actionTriggered, this, &ToolpathView::onZoomAction);
    }
    if (horizontal != nullptr) {
        connect(horizontal, &QAbstractSlider::actionTriggered, this,
                &ToolpathView::onHorizontalAction);
    }
    if (vertical != nullptr) {
        connect(vertical, &QAbstractSlider::actionTriggered, this, &ToolpathView::onVerticalAction);
    }
}

void ToolpathView::onZoomAction() {
    if (zoomSlider_->sliderPosition() != zoomSlider_->value()) {
        applyZoom(zoomSlider_->sliderPosition());
    }
}

void ToolpathView::onHorizontalAction() {
    if (horizontal_->sliderPosition() != horizontal_->value()) {
        panHorizontal(horizontal_->sliderPosition(), horizontal_->maximum());
    }
}

void ToolpathView::onVerticalAction() {
    if (vertical_->sliderPosition() != vertical_->value()) {
        panVertical(vertical_->sliderPosition(), vertical_->maximum());
    }
}

void ToolpathView::plotToolPosition() {
    plotToolPosition(machine_.position[index(AxisId::X)], machine_.position[index(AxisId::Y)],
                     machine_.position[index(AxisId::Z)]);
}

void ToolpathView::plotToolPosition(int32_t xSteps, int32_t ySteps, int32_t z) {
    const int32_t h = image_.height();
    const double ratio = state_.displayRatio;  // the stored float, widened
    const int32_t px = truncateToInt32(xSteps * ratio + static_cast<double>(state_.viewOriginX));
    const int32_t py =
        truncateToInt32(static_cast<double>(h) - state_.viewOriginY - ySteps * ratio);
    moveCrosshair(px, py);
    state_.crosshairX = px;
    state_.crosshairY = py;

    state_.dotColour = z > 0 ? kBluePacked : (z < 0 ? kRedPacked : kGreenPacked);
    if (inside(px, image_.width()) && inside(py, h)) {
        auto* row = reinterpret_cast<uint32_t*>(image_.scanLine(py));
        row[px] = packedToRgb(state_.dotColour);
        markColumn(px);
    }
}

// Erase pass at the remembered position, then the silver pass at (x, y), with the same
// result as doing both in full. While the crosshair of the last plot still stands
// untouched, every pixel of its lines except the centre is silver AND NOT something, and
// for such a pixel an erase (white) followed by a silver pass is the identity. So a line
// that does not move needs only its two pixels where the moving line crosses it: an
// interpolation step moves one axis, and the crosshair then costs one line pair, not two.
void ToolpathView::moveCrosshair(int32_t x, int32_t y) {
    const int32_t x0 = state_.crosshairX;
    const int32_t y0 = state_.crosshairY;
    const bool standing = skipUnchanged_ && crosshairOnCanvas_ && drawnX_ == x0 && drawnY_ == y0;
    const int32_t bg = kBackgroundColour;
    if (standing && x == x0 && y == y0) {
        return;  // nothing moves; the dot is set again by the caller
    } else if (standing && x == x0) {
        combinePixel(bg, x0, y0);
        combinePixel(bg, x0, y);
        rowPass(bg, y0);
        combinePixel(kSilverPacked, x0, y0);
        combinePixel(kSilverPacked, x0, y);
        rowPass(kSilverPacked, y);
    } else if (standing && y == y0) {
        // The erase ops commute with each other, so the row's two erase pixels may come
        // before the column erase; both columns then go in one sweep (they touch different
        // pixels, usually in the same cache line).
        combinePixel(bg, x0, y0);
        combinePixel(bg, x, y0);
        columnPair(bg, x0, kSilverPacked, x);
        combinePixel(kSilverPacked, x0, y0);
        combinePixel(kSilverPacked, x, y0);
    } else {
        crosshairPass(bg, x0, y0);
        crosshairPass(kSilverPacked, x, y);
    }
    drawnX_ = x;
    drawnY_ = y;
    crosshairOnCanvas_ = true;
}

void ToolpathView::crosshairPass(int32_t colour, int32_t x, int32_t y) {
    columnPass(colour, x);
    rowPass(colour, y);
}

void ToolpathView::columnPass(int32_t colour, int32_t x) {
    const int32_t h = image_.height();
    if (!inside(x, image_.width()) || h <= 0) return;
    const uint32_t pen = packedToRgb(colour) & kColourBits;
    const qsizetype stride = image_.bytesPerLine();
    uchar* p = image_.bits() + static_cast<qsizetype>(x) * 4;
    for (int32_t row = 0; row < h; ++row, p += stride) {
        maskPenNot(reinterpret_cast<uint32_t*>(p), pen);
    }
    markColumn(x);
}

// columnPass(first, x0) then columnPass(second, x1) for x0 != x1, in one sweep.
void ToolpathView::columnPair(int32_t first, int32_t x0, int32_t second, int32_t x1) {
    const int32_t w = image_.width();
    const int32_t h = image_.height();
    if (!inside(x0, w) || !inside(x1, w) || h <= 0) {
        columnPass(first, x0);
        columnPass(second, x1);
        return;
    }
    const uint32_t pen0 = packedToRgb(first) & kColourBits;
    const uint32_t pen1 = packedToRgb(second) & kColourBits;
    const qsizetype stride = image_.bytesPerLine();
    uchar* line = image_.bits();
    for (int32_t row = 0; row < h; ++row, line += stride) {
        auto* p = reinterpret_cast<uint32_t*>(line);
        maskPenNot(p + x0, pen0);
        maskPenNot(p + x1, pen1);
    }
    markColumn(x0);
    markColumn(x1);
}

void ToolpathView::rowPass(int32_t colour, int32_t y) {
    const int32_t w = image_.width();
    if (!inside(y, image_.height()) || w <= 0) return;
    const uint32_t pen = packedToRgb(colour) & kColourBits;
    auto* p = reinterpret_cast<uint32_t*>(image_.scanLine(y));
    for (int32_t col = 0; col < w; ++col) maskPenNot(p + col, pen);
    markRow(y);
}

void ToolpathView::combinePixel(int32_t colour, int32_t x, int32_t y) {
    if (!inside(x, image_.width()) || !inside(y, image_.height())) return;
    const uint32_t pen = packedToRgb(colour) & kColourBits;
    maskPenNot(reinterpret_cast<uint32_t*>(image_.scanLine(y)) + x, pen);
    markColumn(x);
}

void ToolpathView::clear() {
    clearCanvas();
    state_.crosshairX = 0;
    state_.crosshairY = 0;
}

void ToolpathView::clearCanvas() {
    emit cleared();
    syncCanvasSize();
    image_.fill(packedToRgb(kBackgroundColour));
    crosshairOnCanvas_ = false;
    markAll();
}

void ToolpathView::applyZoom(int sliderPosition) {
    state_.displayRatio = static_cast<float>(sliderPosition * 0.01);
    if (zoomLabel_ != nullptr) zoomLabel_->setText(zoomLabelText(state_.displayRatio));
    clear();
}

int zoomStepPermille(int permille, int direction) {
    const int p = std::clamp(permille, kZoomMinimumPermille, kZoomMaximumPermille);
    // The rung spacing on the side of `p` the step goes to.
    const int up = p < 10 ? 1 : (p < 100 ? 5 : 10);
    const int down = p <= 10 ? 1 : (p <= 100 ? 5 : 10);
    const int next = direction > 0 ? (p / up + 1) * up : ((p + down - 1) / down - 1) * down;
    return std::clamp(next, kZoomMinimumPermille, kZoomMaximumPermille);
}

float displayRatioOfPermille(int permille) {
    if (permille % 10 == 0) return static_cast<float>((permille / 10) * 0.01);
    return static_cast<float>(permille * 0.001);
}

int ToolpathView::zoomPermille() const {
    return static_cast<int>(std::lround(static_cast<double>(state_.displayRatio) * 1000.0));
}

void ToolpathView::applyZoomPermille(int permille) {
    const int p = std::clamp(permille, kZoomMinimumPermille, kZoomMaximumPermille);
    if (zoomSlider_ != nullptr) {
        const QSignalBlocker quiet(zoomSlider_);  // a program change is no operator's move
        zoomSlider_->setValue(std::clamp((p + 5) / 10, kZoomMinimum, kZoomMaximum));
    }
    state_.displayRatio = displayRatioOfPermille(p);
    if (zoomLabel_ != nullptr) zoomLabel_->setText(zoomLabelText(state_.displayRatio));
    clear();
}

void ToolpathView::zoomIn() {
    if (zoomSlider_ == nullptr) return;
    const int next = zoomStepPermille(zoomPermille(), +1);
    if (next != zoomPermille()) applyZoomPermille(next);
}

void ToolpathView::zoomOut() {
    if (zoomSlider_ == nullptr) return;
    const int next = zoomStepPermille(zoomPermille(), -1);
    if (next != zoomPermille()) applyZoomPermille(next);
}

void ToolpathView::wheelZoom(QPoint at, int notches) {
    if (notches == 0) return;
    const int from = zoomPermille();
    const int direction = notches > 0 ? 1 : -1;
    // About a quarter per notch, on the rungs, at least one rung.
    const double target = from * std::pow(1.25, notches);
    int to = from;
    for (;;) {
        const int next = zoomStepPermille(to, direction);
        if (next == to) break;
        to = next;
        if (direction > 0 ? to >= target : to <= target) break;
    }
    if (to == from) return;
    syncCanvasSize();
    // The machine point under `at` (in steps) stays under it at the new ratio.
    const double oldRatio = state_.displayRatio;
    const double newRatio = displayRatioOfPermille(to);
    const double upFromBottom = image_.height() - at.y();
    const double xSteps = (at.x() - state_.viewOriginX) / oldRatio;
    const double ySteps = (upFromBottom - state_.viewOriginY) / oldRatio;
    showAtPermille(to, truncateToInt32(std::round(at.x() - xSteps * newRatio)),
                   truncateToInt32(std::round(upFromBottom - ySteps * newRatio)));
}

void ToolpathView::panBy(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    clearCanvas();
    state_.viewOriginX += dx;
    state_.viewOriginY -= dy;  // the origin counts up from the bottom
    state_.crosshairX = 0;
    state_.crosshairY = 0;
    placeScrollBars();
}

// The scroll bar position whose pan gives the origin: origin - size / 2 + maximum / 2.
void ToolpathView::placeScrollBars() {
    const auto place = [](QScrollBar* bar, int32_t origin, int size) {
        if (bar == nullptr) return;
        const double wanted = origin - size / 2.0 + bar->maximum() / 2.0;
        const QSignalBlocker quiet(bar);
        bar->setValue(static_cast<int>(
            std::clamp(std::round(wanted), double(bar->minimum()), double(bar->maximum()))));
    };
    place(horizontal_, state_.viewOriginX, image_.width());
    place(vertical_, state_.viewOriginY, image_.height());
}

void ToolpathView::showAt(int sliderPosition, int32_t originX, int32_t originY) {
    showAtPermille(std::clamp(sliderPosition, kZoomMinimum, kZoomMaximum) * 10, originX, originY);
}

void ToolpathView::showAtPermille(int permille, int32_t originX, int32_t originY) {
    syncCanvasSize();
    state_.viewOriginX = originX;
    state_.viewOriginY = originY;
    placeScrollBars();
    applyZoomPermille(permille);
}

void ToolpathView::panHorizontal(int position, int maximum) {
    clearCanvas();
    state_.viewOriginX = truncateToInt32(image_.width() / 2.0 + (position - maximum / 2.0));
    state_.crosshairX = 0;
    state_.crosshairY = 0;
}

void ToolpathView::panVertical(int position, int maximum) {
    clearCanvas();
    state_.viewOriginY = truncateToInt32(image_.height() / 2.0 + (position - maximum / 2.0));
    state_.crosshairX = 0;
    state_.crosshairY = 0;
}

void ToolpathView::recentre() {
    syncCanvasSize();
    state_.viewOriginX = truncateToInt32(image_.width() / 2.0);
    state_.viewOriginY = truncateToInt32(image_.height() / 2.0);
    clear();
}

void ToolpathView::resizeCanvas(QSize size) {
    const QSize bounded = size.expandedTo(QSize(0, 0));
    if (!image_.isNull() && bounded == image_.size()) return;
    if (image_.isNull() && bounded.isEmpty()) return;
    image_ = bounded.isEmpty() ? QImage() : canvasImage(bounded);
    image_.fill(packedToRgb(kBackgroundColour));
    crosshairOnCanvas_ = false;
    markAll();
}

// The canvas widget may have been resized while hidden, when Qt holds the resize event
// back until it is shown; the layout pass must still see the new size.
void ToolpathView::syncCanvasSize() {
    if (canvas_ != nullptr) resizeCanvas(canvas_->size());
}

bool ToolpathView::takeDirty(QRect& columns, QRect& rows) {
    const int32_t w = image_.width();
    const int32_t h = image_.height();
    columns = dirtyX0_ <= dirtyX1_ ? QRect(dirtyX0_, 0, dirtyX1_ - dirtyX0_ + 1, h) : QRect();
    rows = dirtyY0_ <= dirtyY1_ ? QRect(0, dirtyY0_, w, dirtyY1_ - dirtyY0_ + 1) : QRect();
    dirtyX0_ = dirtyY0_ = 1;
    dirtyX1_ = dirtyY1_ = 0;
    return !columns.isEmpty() || !rows.isEmpty();
}

void ToolpathView::markColumn(int32_t x) {
    if (dirtyX0_ > dirtyX1_) {
        dirtyX0_ = dirtyX1_ = x;
    } else if (x < dirtyX0_) {
        dirtyX0_ = x;
    } else if (x > dirtyX1_) {
        dirtyX1_ = x;
    }
}

void ToolpathView::markRow(int32_t y) {
    if (dirtyY0_ > dirtyY1_) {
        dirtyY0_ = dirtyY1_ = y;
    } else if (y < dirtyY0_) {
        dirtyY0_ = y;
    } else if (y > dirtyY1_) {
        dirtyY1_ = y;
    }
}

void ToolpathView::markAll() {
    dirtyX0_ = 0;
    dirtyX1_ = image_.width() - 1;
    dirtyY0_ = 0;
    dirtyY1_ = image_.height() - 1;
}

void ToolpathView::attachCanvas(CanvasWidget* canvas) { canvas_ = canvas; }

void ToolpathView::detachCanvas(CanvasWidget* canvas) {
    if (canvas_ == canvas) canvas_ = nullptr;
}

}  // namespace vorlath
