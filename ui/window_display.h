// The window's StepDisplay: forwards each step's report to the view, indicator and readouts.
#pragma once

#include <string_view>

#include "core/step_display.h"

namespace vorlath {

class ReadoutPanel;
class ToolpathView;
class ZIndicator;

// The Machine needs its display before the main window exists, so the application creates
// this forwarder first and the window attaches its panels once they are built (and
// detaches them before they are destroyed). Every target only updates a model (an image,
// slider and sprite values, readout texts) that its widget repaints at screen rate; nothing
// here allocates or repaints. Reports arriving while nothing is attached are dropped.
class WindowDisplay final : public StepDisplay {
public:
    void attach(ToolpathView* view, ZIndicator* zIndicator, ReadoutPanel* readouts);
    void detach() { attach(nullptr, nullptr, nullptr); }

    void plotToolPosition() override;
    void setSlider(double zMm) override;
    void showReadout(AxisId axis, std::string_view text) override;
    void moveSprite(double zMm) override;

private:
    ToolpathView* view_ = nullptr;
    ZIndicator* zIndicator_ = nullptr;
    ReadoutPanel* readouts_ = nullptr;
};

}  // namespace vorlath
