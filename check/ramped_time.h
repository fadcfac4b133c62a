// The machining time of a ramped run in closed form: each move's trapezoid from the same
// planner the run plans with, timed as the step loop runs it on a clock that is never late.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/machine/machine_state.h"
#include "core/ramps/ramp_profile.h"
#include "planner/look_ahead.h"

namespace vorlath {

class RampedTime {
public:
    // Called once a move's time is known (it waits for the moves the look-ahead reads
    // after it), with the caller's tag and the time from the start of the run to the move's end.
    using Timed = std::function<void(int64_t tag, int64_t elapsedUs)>;
    explicit RampedTime(Timed timed) : timed_(std::move(timed)) {}

    // A move that steps, with `state` as interpretation left it (step delay, step sizes,
    // settings) and its signed steps; moves without steps are transparent to the run's plan
    // and are not added. The settings are the same for every move of a RampedTime (a
    // check's run never reloads them): the limits worked out from them are kept.
    // `takeUpXY`, `takeUpZ`: the take-up pulses the X/Y part and the Z part make first,
    // ticks of their parts like the steps.
    void addMove(const MachineState& state, int64_t dx, int64_t dy, int64_t dz, int64_t tag,
                 int64_t takeUpXY = 0, int64_t takeUpZ = 0);
    // The run's plan ends after the last move added (M2, a refused line, the end of the
    // file): every move waiting is timed.
    void endChain();
    // Microseconds from the start of the run to the end of every move timed so far.
    int64_t elapsedUs() const { return elapsed_ + pendingTrailing_; }
    // The highest planned rate of the X/Y interpolation [0] and of Z [1], steps/s.
    const std::array<double, 2>& peakStepsPerS() const { return peak_; }

private:
    // What the timing needs of a move beside its view in the planner, in the same order.
    struct Pending {
        RampLimits xy, z;
        int64_t ex = 0, ey = 0, ez = 0;
        int64_t takeUpXY = 0, takeUpZ = 0;
        double ticksPerMm = 0.0;
        int64_t unrampedStepUs = 0;  // two half-periods of the step delay
        int64_t tag = 0;
    };
    void timeFront();
    // The limits of the X/Y part and of Z at the record's step delay, by the axes that move.
    const RampLimits& xyLimits(const MachineState& state, int64_t dx, int64_t dy);
    const RampLimits& zLimits(const MachineState& state, int64_t dz);

    struct KeptLimits {
        int32_t stepDelayUs = 0;
        bool known = false;
        RampLimits limits;
    };

    Timed timed_;
    LookAheadPlanner planner_;
    // The moves waiting to be timed, front first, one for each of the planner's moves (at
    // most the window and the move that completes it).
    static constexpr std::size_t kPendingSlots = 128;
    static_assert(kPendingSlots > kLookAheadMoves + 1);
    std::array<Pending, kPendingSlots> pending_{};
    std::size_t pendingFront_ = 0;
    int64_t elapsed_ = 0;          // to the last rising edge of the last part timed
    int64_t pendingTrailing_ = 0;  // that part's last high phase, unless the next continues it
    double lastExitSpeed_ = 0.0;   // as the step loop carries it between moves (mm/s)
    int64_t lastInterval_ = -1;    // the last interval of a part that ended chained
    std::array<double, 2> peak_{};
    std::array<KeptLimits, 4> xyKept_{};  // by moving axes: 1 X, 2 Y, 3 both
    std::array<KeptLimits, 2> zKept_{};   // by whether Z moves
};

}  // namespace vorlath
