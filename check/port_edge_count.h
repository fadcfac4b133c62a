// Rising edges of the port's data bits over whole moves, in closed form: what the dry
// run's edge counter sees, for any wiring, without running the steps.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine/machine_state.h"

namespace vorlath {

// Follows the eight data bits of `portAddress` through moves. Every step of an axis first
// drives its direction bit (Set or Clr) and then its step bit low and high again
// (ClrPortBit, NotPortBit). So on one bit, a step of an axis that owns it as step pin adds
// one edge and leaves it high; a step that drives it as direction pin adds an edge only when
// the bit was low and the level is high, and leaves the level. Within a move the axis and
// direction are fixed per run of steps, so only the first step of a run can find the bit
// low; across X and Y, the interpolation's order decides, and its number of changes from
// one axis to the other follows from |dx| and |dy| alone (see addMove).
class PortEdgeCount {
public:
    explicit PortEdgeCount(const PortSettings& settings);

    // One move of executeMove with these signed steps (X, Y, Z): interpolation, then Z.
    // `takeUp`: the take-up pulses each axis makes toward its steps first (X then Y before
    // the interpolation, Z before its steps).
    void addMove(const std::array<int64_t, 3>& moved, const std::array<int64_t, 3>& takeUp = {});

    // Rising edges of data bit `bit` so far; 0 outside 0..7.
    int64_t risingEdges(int32_t bit) const;

private:
    struct Toucher {
        bool step = false;       // the axis's step pin is this bit
        bool direction = false;  // the axis's direction pin is this bit
    };
    // What a run of `count` >= 1 steps of `axis` with direction level `high` does to `bit`.
    void run(int bit, int axis, bool high, int64_t count);
    // Two axes interleaved, `a` first: a->b changes `ab` times, b->a `ba` times, `last` last.
    void interleaved(int bit, int a, bool highA, int64_t countA, int b, bool highB, int64_t countB,
                     int64_t ab, int64_t ba, int last);
    bool touches(int bit, int axis) const {
        return touch_[bit][axis].step || touch_[bit][axis].direction;
    }
    // The bit's level after a step of `axis` whose direction level is `high`.
    bool levelAfter(int bit, int axis, bool high) const { return touch_[bit][axis].step || high; }

    std::array<std::array<Toucher, kAxisCount>, 8> touch_{};
    std::array<int32_t, kAxisCount> invert_{};
    std::array<bool, 8> level_{};
    std::array<int64_t, 8> rising_{};
};

}  // namespace vorlath
