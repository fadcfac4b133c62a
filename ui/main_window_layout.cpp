// layoutMainWindow: the nineteen steps that follow a change of the client area's size.
#include <QGroupBox>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "core/numbers.h"
#include "ui/canvas_widget.h"
#include "ui/main_window.h"
#include "ui/toolpath_view.h"
#include "ui/z_indicator.h"

namespace vorlath {
namespace {

void setLeft(QWidget* w, double x) { w->move(truncateToInt32(x), w->y()); }
void setTop(QWidget* w, double y) { w->move(w->x(), truncateToInt32(y)); }
// Sizes below 0 (a client area under 160 + 70 pixels) are stored as 0.
int size(double value) { return std::max(0, truncateToInt32(value)); }
void setWidth(QWidget* w, double width) { w->resize(size(width), w->height()); }
void setHeight(QWidget* w, double height) { w->resize(w->width(), size(height)); }

// Maximum, then the position at half of it; the minimum stays 1. A maximum below 1 (a
// canvas of width 0) pulls the minimum down with it, so the minimum is set back first.
// Setting them from here is not an operator's action, so no pan follows.
void setRangeAndCentre(QScrollBar* bar, int maximum) {
    bar->setMinimum(1);
    bar->setMaximum(maximum);
    bar->setValue(truncateToInt32(bar->maximum() / 2.0));
}

}  // namespace

// W x H is the client area (below the menu bar). Each size below reads the sizes set above
// it, so the order matters. A client area too small for the left group leaves it and the
// canvas at size 0 rather than negative.
void MainWindow::layoutMainWindow() {
    const double w = client_->width();
    const double h = client_->height();
    // The docked strips follow the client area's edges.
    toolbar_->setGeometry(0, 0, client_->width(), kToolbarHeight);
    statusBar_->setGeometry(0, client_->height() - kStatusBarHeight, client_->width(),
                            kStatusBarHeight);

    // The right-hand column, then the view group and the program group below it, then the
    // canvas inside the view group and the scroll bars and the Z slider around the canvas.
    setLeft(readoutGroup_, w - 160);
    setLeft(controlGroup_, w - 160);
    setWidth(viewGroup_, w - 160);
    setHeight(viewGroup_, h - 160);
    setTop(programGroup_, viewGroup_->height() + 45.0);
    setWidth(programGroup_, viewGroup_->width());
    setWidth(canvas_, viewGroup_->width() - 70.0);
    setHeight(canvas_, viewGroup_->height() - 30.0);
    setTop(horizontalBar_, canvas_->height() + 10.0);
    setLeft(verticalBar_, viewGroup_->width() - 20.0);
    setWidth(horizontalBar_, canvas_->width());
    setRangeAndCentre(horizontalBar_, canvas_->width());
    setHeight(verticalBar_, canvas_->height());
    setRangeAndCentre(verticalBar_, canvas_->height());
    setHeight(zIndicator_->slider(), canvas_->height());
    view_->recentre();
    zIndicator_->fitToHeight(canvas_->height());
}

}  // namespace vorlath
