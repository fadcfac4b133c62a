// The canvas 画板1: paints the view's image, repaints at screen rate.
#include "ui/view/canvas_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "ui/main_window/frame_clock.h"
#include "ui/view/program_preview.h"

namespace vorlath {

CanvasWidget::CanvasWidget(ToolpathView& view, QWidget* parent) : QWidget(parent), view_(&view) {
    setObjectName(QStringLiteral("画板1"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // the image covers every pixel we paint
    // An explicit minimum makes Qt clamp a shown widget's size at 0: a layout pass over a
    // client area smaller than the fixed parts then leaves an empty canvas, not a negative one.
    setMinimumSize(0, 0);
    setGeometry(48, 8, kCanvasFormWidth, kCanvasFormHeight);
    view.attachCanvas(this);
    view.resizeCanvas(size());
    connect(&FrameClock::shared(), &FrameClock::tick, this, &CanvasWidget::onFrame);
}

CanvasWidget::~CanvasWidget() {
    if (view_ != nullptr) view_->detachCanvas(this);
}

void CanvasWidget::onFrame() {
    if (view_ == nullptr) return;
    QRect columns;
    QRect rows;
    if (!view_->takeDirty(columns, rows)) return;
    // update() only records the region; Qt paints it once, from the event loop.
    if (!columns.isEmpty()) update(columns);
    if (!rows.isEmpty()) update(rows);
}

// A frame's region is usually a thin column strip plus a thin row strip. Each rectangle of
// it is drawn on its own with a clip of just that rectangle: under a clip of the whole
// region the raster engine cuts a column strip into one span per row and hands them to
// its thread pool, and waiting for those threads cost a frame about 0.2 ms inside a move.
// With a rectangular clip the strip is one plain blit, and no pixel outside the region
// changes either way.
void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage* image = view_ != nullptr ? &view_->image() : nullptr;
    const QImage* under = image != nullptr && underlay_ ? underlay_() : nullptr;
    if (under != nullptr && under->size() != image->size()) under = nullptr;
    for (const QRect& area : event->region()) {
        painter.setClipRect(area);
        if (image == nullptr) {
            painter.fillRect(area, Qt::white);
            continue;
        }
        if (!image->rect().contains(area)) painter.fillRect(area, Qt::white);
        const QRect source = area.intersected(image->rect());
        if (source.isEmpty()) continue;
        if (under != nullptr) {
            painter.drawImage(source.topLeft(), composeOverPreview(*image, *under, source));
        } else {
            painter.drawImage(source.topLeft(), *image, source);
        }
    }
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (view_ != nullptr) view_->resizeCanvas(event->size());
}

}  // namespace vorlath

namespace vorlath {

void CanvasWidget::wheelEvent(QWheelEvent* event) {
    constexpr int kEighthsPerNotch = 120;  // a usual wheel's notch, in eighths of a degree
    wheelEighths_ += event->angleDelta().y();
    const int notches = wheelEighths_ / kEighthsPerNotch;
    wheelEighths_ -= notches * kEighthsPerNotch;
    if (view_ != nullptr && notches != 0) view_->wheelZoom(event->position().toPoint(), notches);
    event->accept();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    dragFrom_ = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    if (view_ != nullptr) view_->panBy(at.x() - dragFrom_.x(), at.y() - dragFrom_.y());
    dragFrom_ = at;
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    unsetCursor();
}

}  // namespace vorlath
