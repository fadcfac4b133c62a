// Writing dialect lines in 0.0001 mm.
#include "importer/output_program.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vorlath {

// Rounds to the nearest tick, halves away from zero, as llround does; callers keep |mm| within
// kMaxCoordinateMm so the product fits.
Ticks toTicks(double mm) { return std::llround(mm * static_cast<double>(kTicksPerMm)); }

std::string formatTicks(Ticks ticks) {
    std::string text = ticks < 0 ? "-" : "";
    // The negation goes through uint64_t, so even the most negative Ticks value does not overflow.
    const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : ticks;
    text += std::to_string(magnitude / kTicksPerMm);
    uint64_t fraction = magnitude % kTicksPerMm;
    if (fraction != 0) {
        // Adding kTicksPerMm and dropping the leading 1 pads to four digits: 120050 ticks gives
        // 12, then 50 becomes "10050", then "0050", trimmed to "005", so the text is "12.005".
        std::string digits = std::to_string(fraction + kTicksPerMm).substr(1);  // 4 digits
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text;
}

bool OutputProgram::codeLine(std::string_view code) {
    if (lines_ >= maxLines_) return false;
    text_ += code;
    text_ += "\r\n";
    ++lines_;
    return true;
}

bool OutputProgram::lineTo(Motion motion, const TickPoint& to) {
    // A move to the current point succeeds without writing, counting a line or touching the
    // extents.
    if (to == position_) return true;
    if (lines_ >= maxLines_) return false;
    text_ += motion == Motion::Rapid ? "G0" : "G1";
    static constexpr const char* kAxisWords[3] = {" X", " Y", " Z"};
    for (int a = 0; a < 3; ++a) {
        text_ += kAxisWords[a];
        text_ += formatTicks(to.axis[a]);
        // The first move sets the extents outright, so the origin counts only if the program moves
        // to it.
        min_.axis[a] = !moved_ ? to.axis[a] : std::min(min_.axis[a], to.axis[a]);
        max_.axis[a] = !moved_ ? to.axis[a] : std::max(max_.axis[a], to.axis[a]);
    }
    text_ += "\r\n";
    position_ = to;
    moved_ = true;
    ++lines_;
    return true;
}

std::string OutputProgram::finish() {
    // M2 is appended even at the line limit, so a finished program always ends with it.
    text_ += "M2\r\n";
    ++lines_;
    return std::move(text_);
}

}  // namespace vorlath
