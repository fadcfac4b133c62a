// Rounding, derived step sizes and delays, and the readout format.
#include "core/machine_state.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vorlath {

namespace {
// A tie is judged on the scaled value: at five digits, anything within 1e-7 of x.5 after
// multiplying by 100000 counts as a half.
constexpr double kTieTolerance = 1e-7;
}

double roundHalfEven(double value, int digits) {
    if (!std::isfinite(value)) return value;
    const double p = std::pow(10.0, digits);
    const double s = value * p;
    if (!std::isfinite(s)) return value;
    const double n = std::floor(s);
    // Not a tie, so std::round takes the nearest: 0.123456 at five digits scales to 12345.6 and
    // gives 0.12346.
    if (std::fabs(s - n - 0.5) > kTieTolerance) return std::round(s) / p;
    // A tie: an even lower neighbour wins outright; with an odd one the nearest wins and an
    // exact half goes up. Negative ties follow the same rule, so -2.5 gives -2.
    const bool lowerIsEven = std::fmod(std::fabs(n), 2.0) < 0.5;
    // 2.5 at zero digits has lower neighbour 2, which is even, so it gives 2; 3.5 has lower
    // neighbour 3, which is odd, so floor(4.0) gives 4.
    if (lowerIsEven) return n / p;
    return std::floor(s + 0.5) / p;
}

void deriveStepSizes(MachineState& state) {
    for (int a = 0; a < kAxisCount; ++a) {
        const int32_t pulses = state.settings.axis[a].pulsesPerMm;
        // 400 pulses per mm scales 1 / 400 to 250 at five digits, giving 0.0025 mm per step; 3
        // pulses give 0.33333.
        state.stepSize[a] =
            pulses > 0 ? static_cast<float>(roundHalfEven(1.0 / static_cast<double>(pulses), 5))
                       : 0.0f;
    }
}

void resetForStartUp(MachineState& state, float scale) {
    // Only the X and Y start are cleared; the Z start and every target keep their values.
    state.start[index(AxisId::X)] = 0.0f;
    state.start[index(AxisId::Y)] = 0.0f;
    state.scale = scale;
    state.stepDelayUs = stepDelayFor(state.settings, state.settings.maxFeedSpeed);
    deriveStepSizes(state);
    for (int32_t& steps : state.position) steps = 0;
}

int32_t stepDelayFor(const PortSettings& settings, int32_t speedMmPerMin) {
    const int32_t pulsesX = settings.axis[index(AxisId::X)].pulsesPerMm;
    // This early cap also keeps the division below away from a zero divisor.
    if (speedMmPerMin <= 0 || pulsesX <= 0) return kMaxStepDelayUs;
    const double delayUs =
        (1.0 / ((static_cast<double>(speedMmPerMin) / 60.0) * static_cast<double>(pulsesX))) *
        100000.0;
    // 600 mm/min at 100 pulses gives 1 / (10 * 100) * 100000 = 100 us; 1 mm/min at 1 pulse gives
    // 6,000,000 and is capped to 100000.
    if (!(delayUs < kMaxStepDelayUs)) return kMaxStepDelayUs;
    return static_cast<int32_t>(delayUs);
}

std::string_view formatMillimetres(double value, char (&buffer)[kMillimetreTextCapacity]) {
    const auto result =
        std::to_chars(buffer, buffer + kMillimetreTextCapacity, value, std::chars_format::fixed, 4);
    if (result.ec != std::errc()) {
        std::memcpy(buffer, "0.0000", 6);
        return {buffer, 6};
    }
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // A small negative value such as -0.00004 prints as "-0.0000"; dropping the sign shows it as
    // zero.
    if (text == "-0.0000") text.remove_prefix(1);
    return text;
}

std::string formatMillimetres(double value) {
    char buffer[kMillimetreTextCapacity];
    // The view points into the local buffer, so it is copied into the string before the buffer
    // goes out of scope.
    return std::string(formatMillimetres(value, buffer));
}

}  // namespace vorlath
