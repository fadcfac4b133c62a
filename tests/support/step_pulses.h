// Step pulses as a motor driver sees them: every rising edge of each axis's step line with
// the counter's time and the step's direction, and what a reading of the pulses alone gives
// (intervals, reversals, acceleration), without anything the planner computed.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/machine/machine_state.h"
#include "core/machine/monotonic_counter.h"
#include "core/machine/port_bits.h"
#include "core/machine/step_output.h"

namespace vorlath::test {

struct StepEdge {
    int64_t time = 0;      // counter value at the rising edge
    int direction = 0;     // +1 or -1
    int64_t position = 0;  // the axis's steps after this one, from where recording began
    bool takeUp = false;   // a backlash take-up pulse: the motor turned, the axis stayed
};

// Records the rising edges of the three step lines (a toggle of a step bit is the rising
// edge: the step sequence clears the line, waits, then toggles it). The direction is the
// change of the axis's position, which the step sequence updates before the edge; an edge
// that leaves the position as it was is a take-up pulse, whose direction is the level of the
// axis's direction line.
class PulsePort final : public ParallelPortBits {
public:
    void watch(const MachineState& state, MonotonicCounter& counter) {
        state_ = &state;
        counter_ = &counter;
        clear();
    }
    // Forgets the edges; positions count from the axes' positions now.
    void clear() {
        for (int a = 0; a < kAxisCount; ++a) {
            edges[static_cast<std::size_t>(a)].clear();
            last_[static_cast<std::size_t>(a)] = state_ != nullptr ? state_->position[a] : 0;
        }
    }
    void SetPortBit(int32_t, int32_t bit) override { level(bit, true); }
    void ClrPortBit(int32_t, int32_t bit) override { level(bit, false); }
    void NotPortBit(int32_t, int32_t bit) override {
        if (state_ == nullptr) return;
        for (int a = 0; a < kAxisCount; ++a) {
            if (bitOfPin(state_->settings.axis[a].stepPin) != bit) continue;
            const auto i = static_cast<std::size_t>(a);
            const int32_t now = state_->position[a];
            StepEdge edge;
            edge.time = counter_->count();
            edge.takeUp = now == last_[i];
            edge.direction = edge.takeUp ? dirLevelDirection(a) : (now > last_[i] ? 1 : -1);
            edge.position = (edges[i].empty() ? 0 : edges[i].back().position) +
                            (edge.takeUp ? 0 : edge.direction);
            last_[i] = now;
            edges[i].push_back(edge);
        }
    }
    uint8_t ReadInputPins(int32_t) override { return 0; }

    std::array<std::vector<StepEdge>, kAxisCount> edges;

private:
    void level(int32_t bit, bool high) {
        if (bit >= 0 && bit < 8) levels_[static_cast<std::size_t>(bit)] = high;
    }
    int dirLevelDirection(int a) const {
        const AxisSettings& wiring = state_->settings.axis[a];
        const int32_t bit = bitOfPin(wiring.dirPin);
        const bool high = bit >= 0 && bit < 8 && levels_[static_cast<std::size_t>(bit)];
        return high == directionLevel(static_cast<AxisId>(a), +1, wiring.invert) ? 1 : -1;
    }

    const MachineState* state_ = nullptr;
    MonotonicCounter* counter_ = nullptr;
    std::array<int32_t, kAxisCount> last_{};
    std::array<bool, 8> levels_{};
};

// The motor's view of an axis: every edge, take-up pulses included, counted as a step of
// the motor in its direction (the positions are the motor's).
inline std::vector<StepEdge> motorEdges(const std::vector<StepEdge>& edges) {
    std::vector<StepEdge> motor(edges);
    int64_t at = 0;
    for (StepEdge& e : motor) {
        at += e.direction;
        e.position = at;
    }
    return motor;
}

// Consecutive edges of one kind (take-up or not) and direction as runs: +n or -n steps,
// take-up runs marked.
struct EdgeRun {
    bool takeUp = false;
    int64_t steps = 0;  // signed by direction
    bool operator==(const EdgeRun&) const = default;
};
inline std::vector<EdgeRun> runsOf(const std::vector<StepEdge>& edges) {
    std::vector<EdgeRun> runs;
    for (const StepEdge& e : edges) {
        if (runs.empty() || runs.back().takeUp != e.takeUp ||
            (runs.back().steps > 0) != (e.direction > 0)) {
            runs.push_back({e.takeUp, 0});
        }
        runs.back().steps += e.direction;
    }
    return runs;
}

// Gaps between successive edges; gaps[i] lies between edges[i] and edges[i + 1].
inline std::vector<int64_t> gapsOf(const std::vector<StepEdge>& edges) {
    std::vector<int64_t> gaps;
    for (std::size_t i = 1; i < edges.size(); ++i)
        gaps.push_back(edges[i].time - edges[i - 1].time);
    return gaps;
}

// The edges of several axes as one stream, in time order: the ticks of the interpolation.
inline std::vector<StepEdge> mergedEdges(const std::vector<StepEdge>& a,
                                         const std::vector<StepEdge>& b) {
    std::vector<StepEdge> all(a);
    all.insert(all.end(), b.begin(), b.end());
    std::stable_sort(all.begin(), all.end(),
                     [](const StepEdge& l, const StepEdge& r) { return l.time < r.time; });
    return all;
}

// Indices i where edges[i] steps the other way from edges[i - 1].
inline std::vector<std::size_t> reversalsOf(const std::vector<StepEdge>& edges) {
    std::vector<std::size_t> turns;
    for (std::size_t i = 1; i < edges.size(); ++i) {
        if (edges[i].direction != edges[i - 1].direction) turns.push_back(i);
    }
    return turns;
}

// The axis's position at counter value `t`, read from its pulses: the signed step count,
// linear between rising edges (0 before the first, the last after it).
inline double positionAt(const std::vector<StepEdge>& edges, int64_t t) {
    const auto after =
        std::upper_bound(edges.begin(), edges.end(), t,
                         [](int64_t when, const StepEdge& e) { return when < e.time; });
    if (after == edges.begin()) return 0.0;
    const StepEdge& before = *(after - 1);
    if (after == edges.end()) return static_cast<double>(before.position);
    const double f =
        static_cast<double>(t - before.time) / static_cast<double>(after->time - before.time);
    return static_cast<double>(before.position) +
           f * static_cast<double>(after->position - before.position);
}

// The axis's largest acceleration over windows of `window` counts, in steps/s^2 (counts per
// second `frequency`): the change between the mean speeds of two successive windows,
// (p(t + 2w) - 2 p(t + w) + p(t)) / w^2, for every t from the first edge to the last in
// steps of `stride` counts. Reading positions instead of single intervals averages out the
// interpolation's uneven spacing of an axis's steps (a step waits for a tick the other axis
// may hold), which a rate from one interval would read as a jump.
inline double peakAcceleration(const std::vector<StepEdge>& edges, int64_t window, double frequency,
                               int64_t stride = 100) {
    if (edges.size() < 2) return 0.0;
    const double w = static_cast<double>(window) / frequency;
    double peak = 0.0;
    for (int64_t t = edges.front().time; t + 2 * window <= edges.back().time; t += stride) {
        const double a = (positionAt(edges, t + 2 * window) - 2.0 * positionAt(edges, t + window) +
                          positionAt(edges, t)) /
                         (w * w);
        peak = std::max(peak, std::fabs(a));
    }
    return peak;
}

}  // namespace vorlath::test
