// Back and forth on one axis through executeMove, with a record set up for the test.
#include "motion/axis_shuttle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/machine/move.h"
#include "core/machine/step_delay.h"
#include "motion/port_bench.h"

namespace vorlath {

ShuttleResult runShuttle(Machine& machine, const ShuttleTest& test, const std::atomic<bool>& stop) {
    ShuttleResult result;
    MachineState& s = machine.state;
    const int a = index(test.axis);
    const int32_t pulses = s.settings.axis[a].pulsesPerMm;
    if (pulses <= 0 || !(test.lengthMm > 0.0) || test.speedMmPerMin <= 0) return result;

    const MachineState saved = s;
    const int32_t startPositionSteps = s.position[a];
    // Program points in millimetres from 0 (scale 1): the moves are relative to the tool.
    s.scale = 1.0f;
    for (int i = 0; i < kAxisCount; ++i) s.start[i] = s.target[i] = 0.0f;
    const RampSettings configured = s.settings.ramps;
    s.settings.ramps = RampSettings{};
    s.settings.ramps.axis[a] = {std::max(test.accelMmPerS2, 0),
                                configured.axis[a].startSpeedMmPerMin};
    // The half-period of the test's speed on this axis's own pulses per mm.
    const double rateHz = test.speedMmPerMin / 60.0 * pulses;
    s.stepDelayUs = static_cast<int32_t>(
        std::clamp(1e6 / (2.0 * rateHz), 1.0, static_cast<double>(kMaxStepDelayUs)));

    const auto moveTo = [&](float mm) {
        s.target[a] = mm;
        const MoveResult moved = executeMove(machine);
        result.stepsMade += std::llabs(int64_t{s.position[a]} - s.moveStartPosition[a]);
        s.start[a] = s.target[a];
        return moved == MoveResult::Done;
    };
    while (result.cyclesDone < test.cycles && !benchStopRequested(machine, stop)) {
        if (!moveTo(static_cast<float>(test.lengthMm)) || !moveTo(0.0f)) break;
        ++result.cyclesDone;
    }

    result.backAtStart = s.position[a] == startPositionSteps;
    int32_t position[kAxisCount];
    std::copy(std::begin(s.position), std::end(s.position), position);
    s = saved;
    std::copy(std::begin(position), std::end(position), s.position);
    return result;
}

}  // namespace vorlath
