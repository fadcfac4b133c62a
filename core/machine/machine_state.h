// The machine record: port settings, the current move, step sizes and the step counters.
#pragma once

#include <cstdint>

#include "core/machine/backlash_settings.h"
#include "core/machine/pause_settings.h"
#include "core/machine/tool_change_settings.h"
#include "core/ramps/ramp_settings.h"
#include "core/switches/io_settings.h"

namespace vorlath {

enum class AxisId : int { X = 0, Y = 1, Z = 2 };
inline constexpr int kAxisCount = 3;
constexpr int index(AxisId axis) { return static_cast<int>(axis); }

// 'X', 'Y' or 'Z': the axis's letter in programs and on the screen.
constexpr char axisLetter(AxisId axis) { return "XYZ"[index(axis)]; }

// Wiring and resolution of one axis, as loaded from CNC.ini.
struct AxisSettings {
    int32_t stepPin = 0;      // DB-25 pin of the step line; 2..9 are the data lines D0..D7
    int32_t dirPin = 0;       // DB-25 pin of the direction line, same range
    int32_t invert = 0;       // only 1 means inverted; every other value means not inverted
    int32_t pulsesPerMm = 0;  // steps per millimetre of travel

    bool operator==(const AxisSettings&) const = default;
};

struct PortSettings {
    int32_t portAddress = 0;  // I/O address of the data register, decimal (888 is 0x378)
    AxisSettings axis[kAxisCount]{};
    int32_t maxFeedSpeed = 0;     // mm/min: G0 moves and the speed in force after start-up
    int32_t maxMillingSpeed = 0;  // mm/min: G1 moves
    RampSettings ramps{};         // keys after the fifteen; all 0 = no ramps
    IoSettings io{};              // switches, homing, probe, output (keys after the fifteen)
    PauseSettings pauses{};       // keys after the fifteen; all off when absent
    // Keys after the fifteen; off when absent.
    ToolChangeSettings toolChange{};
    BacklashSettings backlash{};  // keys after the fifteen; no play when absent

    bool operator==(const PortSettings&) const = default;
};

// The one machine record. Coordinates, scale and step sizes are stored as floats and
// calculated in double; every float-to-integer conversion truncates toward zero.
struct MachineState {
    PortSettings settings{};
    float start[kAxisCount]{};   // start of the move about to run: X/Y in program units (unscaled),
                                 // Z in mm
    float target[kAxisCount]{};  // target of the move, same units; modal
    float scale = 0.0f;          // G-code scale, applied to X and Y only
    float stepSizeMm[kAxisCount]{};    // mm per step from deriveStepSizes; 0 marks an unusable axis
    int32_t startSteps[kAxisCount]{};  // start of the current move, in steps
    int32_t targetSteps[kAxisCount]{};        // target of the current move, in steps
    int32_t zStepsRemaining = 0;              // Z steps still to run in the current move
    int32_t remaining = 0;                    // X/Y interpolation steps still to run
    int32_t deviation = 0;                    // the interpolation's deviation F
    int32_t ex = 0, ey = 0;                   // |dx|, |dy| of the current move, in steps
    int32_t position[kAxisCount]{};           // machine position in steps; changed only by stepAxis
    int32_t moveStartPosition[kAxisCount]{};  // position when the current move began
    int32_t stepDelayUs = 0;                  // half-period of a step pulse, microseconds
    int32_t lineNumber = 0;     // 1-based next program line; 0 before a file is opened
    int32_t stopRequested = 0;  // 1 when Stop or M2 asked the run to end
    bool outputWanted = false;  // M3/M4 asked for the spindle/laser output, M5 not (pin set)
    bool outputOn = false;      // what the output pin was last driven to
    int32_t tool = -1;          // the last T word read with tool change on; -1 before one
    BacklashState backlash{};   // each motor within its play (backlash.h)
};

}  // namespace vorlath
