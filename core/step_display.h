// What the step routine reports to the screen at fixed points of every step.
#pragma once

#include <cstdint>

#include "core/machine_state.h"

namespace vorlath {

// Called from inside the step loop, on the thread that steps: implementations must not
// allocate per call, take a lock or touch a widget; they record what they are told (every
// call carries its values, so no display reads the machine record) for the window to show
// at screen rate. Values are numbers: whoever shows them formats them, at its own rate.
class StepDisplay {
public:
    virtual ~StepDisplay() = default;
    // X/Y steps, low phase: the machine position after the step, in steps.
    virtual void plotToolPosition(int32_t xSteps, int32_t ySteps, int32_t zSteps) = 0;
    virtual void setSlider(double zMm) = 0;                // Z steps, low phase
    virtual void showReadout(AxisId axis, double mm) = 0;  // every step, after
    virtual void moveSprite(double zMm) = 0;               // Z steps, last
};

// For callers without a screen (the simulator, benchmarks).
class NullStepDisplay final : public StepDisplay {
public:
    void plotToolPosition(int32_t, int32_t, int32_t) override {}
    void setSlider(double) override {}
    void showReadout(AxisId, double) override {}
    void moveSprite(double) override {}
};

}  // namespace vorlath
