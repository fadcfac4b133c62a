// The window's StepDisplay: forwards each step's report to the view, indicator and readouts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/machine/step_display.h"

namespace vorlath {

class PublishedDisplay;
class ReadoutPanel;
class ToolpathView;
class ZIndicator;

// The window's side of the display: the application creates it before the main window, and
// the window attaches its panels once they are built (and detaches them before they are
// destroyed). It forwards reports made on the window thread (the readouts' clear-all) and
// replays what the motion thread published. Every target only updates a model (an image,
// slider and sprite values, readout numbers) that its widget repaints at screen rate.
// Reports arriving while nothing is attached are dropped.
class WindowDisplay final : public StepDisplay {
public:
    void attach(ToolpathView* view, ZIndicator* zIndicator, ReadoutPanel* readouts);
    void detach() { attach(nullptr, nullptr, nullptr); }

    // Window thread, per frame and when a motion ends: replays the motion thread's plot
    // records in order into the view (at most kReplayLimit a call, so a frame stays short;
    // the rest follow next frame) and takes the newest readouts, slider and sprite.
    static constexpr std::size_t kReplayLimit = 400000;
    void replay(PublishedDisplay& published, std::size_t limit = kReplayLimit);
    // Drops the plot records not yet replayed: the view has just been cleared, and what
    // they would draw belongs to the drawing that is gone.
    void discardPlots(PublishedDisplay& published);

    // The tool-path view plots it.
    void toolAtSteps(int32_t xSteps, int32_t ySteps, int32_t zSteps) override;
    // The Z indicator's slider and spindle picture follow it.
    void zAtMm(double zMm) override;
    // The readout shows it.
    void axisAtMm(AxisId axis, double mm) override;

private:
    ToolpathView* view_ = nullptr;
    ZIndicator* zIndicator_ = nullptr;
    ReadoutPanel* readouts_ = nullptr;
};

}  // namespace vorlath
