// The canvas 画板1: shows the tool-path view's image and repaints its changed strips.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/view/toolpath_view.h"

namespace vorlath {

// Paints the retained image of a ToolpathView, so covering and uncovering the window
// keeps the drawing. A frame timer (~60 Hz) asks the view what changed since the last
// frame and schedules a repaint of those strips only; plotting itself never repaints.
// A resize gives the view a blank image of the new size; the layout pass's recentre()
// follows it.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    // Object name 画板1, form geometry (48, 8), 544 x 368 inside the parent group.
    explicit CanvasWidget(ToolpathView& view, QWidget* parent = nullptr);
    ~CanvasWidget() override;

    // An image of the canvas's size shown where the view's image is background (white),
    // composed at paint time only: the view's image itself never changes. The function
    // returns null when there is none; after a change of what it returns, call update().
    void setUnderlay(std::function<const QImage*()> underlay) { underlay_ = std::move(underlay); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The gestures of a drawing viewer: the wheel zooms about the pointer, dragging with
    // the left button pans.
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ToolpathView;
    void onFrame();

    QPointer<ToolpathView> view_;
    std::function<const QImage*()> underlay_;
    int wheelEighths_ = 0;  // wheel turn not yet a whole notch (fine-grained wheels, pads)
    bool dragging_ = false;
    QPoint dragFrom_;
};

}  // namespace vorlath
