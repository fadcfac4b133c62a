// What the step routine reports at fixed points of every step: where the tool is, in steps
// and in millimetres. How that is shown (a plot, a slider, a readout) is the window's.
#pragma once

#include <cstdint>

#include "core/machine/machine_state.h"

namespace vorlath {

// Called from inside the step loop, on the thread that steps: implementations must not
// allocate per call, take a lock or touch a widget; they record what they are told (every
// call carries its values, so no display reads the machine record) for the window to show
// at screen rate. Values are numbers: whoever shows them formats them, at its own rate.
class StepDisplay {
public:
    virtual ~StepDisplay() = default;
    // An X or Y step, in its low phase: the machine position after the step, in steps.
    virtual void toolAtSteps(int32_t xSteps, int32_t ySteps, int32_t zSteps) = 0;
    // A Z step, in its low phase: Z after the step, in mm.
    virtual void zAtMm(double zMm) = 0;
    // Every step, after its rising edge, and wherever a position is set without stepping:
    // the axis's position in mm.
    virtual void axisAtMm(AxisId axis, double mm) = 0;
};

// For callers without a screen (the simulator, benchmarks).
class NullStepDisplay final : public StepDisplay {
public:
    void toolAtSteps(int32_t, int32_t, int32_t) override {}
    void zAtMm(double) override {}
    void axisAtMm(AxisId, double) override {}
};

}  // namespace vorlath
