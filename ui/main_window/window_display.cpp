// WindowDisplay: one pointer test and one call per report.
#include "ui/main_window/window_display.h"

#include "motion/published_display.h"
#include "ui/main_window/readout_panel.h"
#include "ui/view/toolpath_view.h"
#include "ui/view/z_indicator.h"

namespace vorlath {

void WindowDisplay::attach(ToolpathView* view, ZIndicator* zIndicator, ReadoutPanel* readouts) {
    view_ = view;
    zIndicator_ = zIndicator;
    readouts_ = readouts;
}

void WindowDisplay::toolAtSteps(int32_t xSteps, int32_t ySteps, int32_t zSteps) {
    // With no view attached, the record is dropped.
    if (view_ != nullptr) view_->plotToolPosition(xSteps, ySteps, zSteps);
}

void WindowDisplay::replay(PublishedDisplay& published, std::size_t limit) {
    // At most `limit` plot records reach toolAtSteps in this call; the rest stay in `published`
    // for the next call.
    published.replayPlots(
        [this](const PlotRecord& r) { toolAtSteps(r.xSteps, r.ySteps, r.zSteps); }, limit);
    for (int a = 0; a < kAxisCount; ++a) {
        const auto axis = static_cast<AxisId>(a);
        double mm = 0.0;
        // takeReadout returns false when an axis has nothing new, and that readout keeps its
        // value.
        if (published.takeReadout(axis, mm)) axisAtMm(axis, mm);
    }
    double zMm = 0.0;
    if (published.takeZ(zMm)) zAtMm(zMm);
}

void WindowDisplay::discardPlots(PublishedDisplay& published) {
    // Replaying with a callback that does nothing, at replayPlots' default limit, uses up the
    // records without drawing them.
    published.replayPlots([](const PlotRecord&) {});
}

void WindowDisplay::zAtMm(double zMm) {
    if (zIndicator_ == nullptr) return;
    // The slider and the sprite get the same value.
    zIndicator_->setSlider(zMm);
    zIndicator_->moveSprite(zMm);
}

void WindowDisplay::axisAtMm(AxisId axis, double mm) {
    if (readouts_ != nullptr) readouts_->setValue(axis, mm);
}

}  // namespace vorlath
