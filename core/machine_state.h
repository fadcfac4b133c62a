// The machine record: port settings, the current move, step sizes and the step counters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlath {

enum class AxisId : int { X = 0, Y = 1, Z = 2 };
inline constexpr int kAxisCount = 3;
constexpr int index(AxisId axis) { return static_cast<int>(axis); }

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

    bool operator==(const PortSettings&) const = default;
};

// The one machine record. Coordinates, scale and step sizes are stored as floats and
// calculated in double; every float-to-integer conversion truncates toward zero.
struct MachineState {
    PortSettings settings{};
    float start[kAxisCount]{};   // start of the move about to run; X/Y in program units, Z in mm
    float target[kAxisCount]{};  // target of the move, same units; modal
    float scale = 0.0f;          // G-code scale, applied to X and Y only
    float stepSize[kAxisCount]{};  // mm per step from deriveStepSizes; 0 marks an unusable axis
    int32_t startSteps[2]{};       // X/Y start of the current move, in steps
    int32_t targetSteps[2]{};      // X/Y target of the current move, in steps
    int32_t zStepsRemaining = 0;   // Z steps still to run in the current move
    int32_t remaining = 0;         // X/Y interpolation steps still to run
    int32_t deviation = 0;         // the interpolation's deviation F
    int32_t ex = 0, ey = 0;        // |dx|, |dy| of the current move, in steps
    int32_t position[kAxisCount]{};  // machine position in steps; changed only by stepAxis
    int32_t moveStartPosition[kAxisCount]{};  // position when the current move began
    int32_t stepDelayUs = 0;         // half-period of a step pulse, microseconds
    int32_t lineNumber = 0;          // 1-based next program line; 0 before a file is opened
    int32_t stopRequested = 0;       // 1 when Stop or M2 asked the run to end
};

// Rounds to `digits` decimals; a scaled value within 1e-7 of a half is a tie and goes to
// the even neighbour. Non-finite values come back unchanged.
double roundHalfEven(double value, int digits);

// stepSize[a] = roundHalfEven(1 / pulsesPerMm, 5). An axis with pulsesPerMm <= 0 gets
// step size 0, which every motion routine treats as "no usable axis: make no steps".
void deriveStepSizes(MachineState& state);

// Longest half-period we ever busy-wait (0.1 s): keeps a move stoppable step by step even
// when a speed or the X pulses per mm is 0, negative or absurdly small.
inline constexpr int32_t kMaxStepDelayUs = 100000;

// truncate(1 / ((speed / 60) * xPulsesPerMm) * 100000). Speeds or X pulses <= 0 and
// results beyond kMaxStepDelayUs give kMaxStepDelayUs. The delay is a half period, so the
// step rate is 1,000,000 / (2 * delay) steps/s: (speed / 60) * xPulsesPerMm * 5, five times
// the configured feed at the configured pulses per mm (the 100000 where 1e6 / 2 would give
// the configured feed; stored speeds are tuned to it).
int32_t stepDelayFor(const PortSettings& settings, int32_t speedMmPerMin);

// Steps per second of a pulse train whose half period is `delayUs` (> 0).
constexpr double stepRateHz(double delayUs) { return 1e6 / (2.0 * delayUs); }

// Four decimals, '.' as separator, whatever the process locale; negative zero shows as
// "0.0000". The buffer form never allocates (the step routine uses it).
inline constexpr std::size_t kMillimetreTextCapacity = 352;
std::string_view formatMillimetres(double value, char (&buffer)[kMillimetreTextCapacity]);
std::string formatMillimetres(double value);

// The numeric value of a text: leading blanks skipped, optional sign, digits with an
// optional fraction and exponent; the longest such prefix counts. A text that does not
// begin with a number gives 0; overflow gives +-infinity. Locale-independent.
double toNumber(std::string_view text);

// A number stored as float (coordinates, scale, jog distance): a value beyond the float
// range becomes an infinity of its sign (moves refuse it) instead of an undefined
// conversion; NaN stays NaN.
float toStoredFloat(double value);

// Truncates toward zero into the signed 32-bit range by keeping the low 32 bits of the
// 64-bit truncation (2^32 -> 0); NaN and values beyond the 64-bit range give 0.
int32_t truncateToInt32(double value);

// The machine record as the controller starts with it once the port settings are loaded:
// start X/Y 0, the given G-code scale, the step delay of the maximum feed speed, step sizes
// from the pulses per mm, and every position counter 0.
void resetForStartUp(MachineState& state, float scale);

}  // namespace vorlath
