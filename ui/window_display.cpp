// WindowDisplay: one pointer test and one call per report.
#include "ui/window_display.h"

#include "ui/readout_panel.h"
#include "ui/toolpath_view.h"
#include "ui/z_indicator.h"

namespace vorlath {

void WindowDisplay::attach(ToolpathView* view, ZIndicator* zIndicator, ReadoutPanel* readouts) {
    view_ = view;
    zIndicator_ = zIndicator;
    readouts_ = readouts;
}

void WindowDisplay::plotToolPosition() {
    if (view_ != nullptr) view_->plotToolPosition();
}

void WindowDisplay::setSlider(double zMm) {
    if (zIndicator_ != nullptr) zIndicator_->setSlider(zMm);
}

void WindowDisplay::showReadout(AxisId axis, std::string_view text) {
    if (readouts_ != nullptr) readouts_->setText(axis, text);
}

void WindowDisplay::moveSprite(double zMm) {
    if (zIndicator_ != nullptr) zIndicator_->moveSprite(zMm);
}

}  // namespace vorlath
