// What one run leaves behind, as a dry run reports it and the program check predicts it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vorlath {

struct DryRunReport {
    std::string backend;   // the port backend that received the steps
    int64_t linesRun = 0;  // program lines executed over all Starts
    int32_t lineNumber = 0;
    int32_t stopRequested = 0;
    std::array<int32_t, 3> position{};    // X, Y, Z in steps
    std::array<float, 3> target{};        // X, Y, Z in mm, as stored
    std::array<std::string, 3> readouts;  // the readout texts at the end
    std::array<int64_t, 3> steps{};       // rising edges of each axis's step line
    int32_t stepDelayUs = 0;
    int64_t elapsedUs = 0;  // clock time from opening to the last move's end
    // With program pauses on only: the M0/M1 pauses the run made, each answered at once so
    // that the run goes on with the next line.
    bool programPauses = false;
    int64_t pauses = 0;
    // With tool change on only: the tool changes the run stopped for, each answered at once,
    // and those whose touch-off failed (the run was stopped there).
    bool toolChangesOn = false;
    // With a simulated machine behind the port only: where its tool really is (mm of its
    // travel, X, Y, Z), counted from the step edges.
    bool onMachine = false;
    std::array<double, 3> machineMm{};
    int64_t toolChanges = 0;
    int64_t failedToolChanges = 0;
    // With ramps only: the highest planned step rate (steps/s, rounded) of the X/Y
    // interpolation and of Z, the stalls that made a move ramp again and the latest step
    // (microseconds); on the simulated clock no step is late.
    bool ramped = false;
    std::array<int64_t, 2> rampPeakStepsPerS{};
    int64_t rampReplans = 0;
    int64_t rampWorstLateUs = 0;
    // With backlash set on any axis only: the take-up pulses each axis made (X, Y, Z), in
    // `steps` too but never in the position.
    bool backlash = false;
    std::array<int64_t, 3> backlashSteps{};
};

}  // namespace vorlath
