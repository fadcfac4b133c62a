// The canvas 画板1: shows the tool-path view's image and repaints its changed strips.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/toolpath_view.h"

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ToolpathView;
    void onFrame();

    QPointer<ToolpathView> view_;
};

}  // namespace vorlath
