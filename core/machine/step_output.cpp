// One step of one axis: the only code that writes step and direction lines.
#include "core/machine/step_output.h"

#include "core/machine/step_sequence.h"

namespace vorlath {

void delayMicroseconds(MonotonicCounter& counter, int64_t us) {
    // Two fresh reads start every delay; nothing is cached between steps.
    const int64_t frequency = counter.frequency();
    const int64_t start = counter.count();
    const double target = (static_cast<double>(frequency) / 1000000.0) * static_cast<double>(us) +
                          static_cast<double>(start);
    // A target beyond the 64-bit range would never be reached; such a wait is cut at it.
    constexpr double kLimit = 9223372036854775807.0;
    const int64_t targetCount =
        target >= kLimit ? INT64_MAX
                         : (target <= -kLimit ? INT64_MIN : static_cast<int64_t>(target));
    counter.spinUntil(targetCount);
}

bool directionLevel(AxisId axis, int direction, int32_t invert) {
    const bool inverted = invert == 1;
    // With invert 0 a positive Y or Z step drives its line high, a positive X step low.
    const bool positiveLevel = axis == AxisId::X ? inverted : !inverted;
    return direction > 0 ? positiveLevel : !positiveLevel;
}

void stepAxis(Machine& machine, AxisId axis, int direction) {
    EqualStepWaits waits{machine};
    stepAxisWith(machine, axis, direction, waits);
}

}  // namespace vorlath
