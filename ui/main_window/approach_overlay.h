// Drawn over the canvas: the way the tool is about to take back to a program (the return to
// a paused point, or the approach to a chosen line), before it moves.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "core/machine/machine_state.h"

namespace vorlath {

class ToolpathView;

// A polyline in machine steps (X, Y, Z); X/Y are drawn on the view's mapping, Z is told
// in the caption.
struct ApproachPicture {
    std::vector<std::array<int32_t, kAxisCount>> points;  // from the tool to the goal
    QString caption;                                      // what the legs do, in words
};

// A transparent child of the canvas that follows its size and the view's zoom and pan; mouse
// events pass through to the canvas. Nothing is drawn while no picture is shown.
class ApproachOverlay final : public QWidget {
    Q_OBJECT
public:
    ApproachOverlay(ToolpathView& view, QWidget* canvas);

    void showPicture(ApproachPicture picture);
    void hidePicture();
    bool showing() const { return !picture_.points.empty(); }
    const ApproachPicture& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointF pixelOf(const std::array<int32_t, kAxisCount>& p) const;

    QPointer<ToolpathView> view_;
    ApproachPicture picture_;
};

}  // namespace vorlath
