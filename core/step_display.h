// What the step routine reports to the screen at fixed points of every step.
#pragma once

#include <string_view>

#include "core/machine_state.h"

namespace vorlath {

// Called from inside the step loop: implementations must not allocate per call or repaint
// a widget synchronously; they update a model that the window repaints at screen rate.
class StepDisplay {
public:
    virtual ~StepDisplay() = default;
    virtual void plotToolPosition() = 0;                            // X/Y steps, low phase
    virtual void setSlider(double zMm) = 0;                         // Z steps, low phase
    virtual void showReadout(AxisId axis, std::string_view text) = 0;  // every step, after
    virtual void moveSprite(double zMm) = 0;                        // Z steps, last
};

// For callers without a screen (the simulator, benchmarks).
class NullStepDisplay final : public StepDisplay {
public:
    void plotToolPosition() override {}
    void setSlider(double) override {}
    void showReadout(AxisId, std::string_view) override {}
    void moveSprite(double) override {}
};

}  // namespace vorlath
