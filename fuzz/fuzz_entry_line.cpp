// interpretEntryLine over arbitrary entry texts, then the move it asks for.
//
// Input layout (FuzzedDataProvider): the last bytes pick the settings, the scale and
// whether the caller's " \r\n" is appended; the rest is the entry box's text.
//
// Checks: the interpreter agrees with a plain word-list reading of the same rules; the
// fields it writes stay in their ranges; the move that follows makes exactly the steps
// its start and target ask for (or none when refused, or fewer when the step budget
// ends it), so no input leads to motion the line did not ask for.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine/move.h"
#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "core/numbers.h"
#include "fuzz/fuzz_settings.h"
#include "fuzz/fuzz_support.h"
#include "gcode/interpreter.h"

namespace {

using namespace vorlath;
using fuzz::FuzzMachine;

constexpr int64_t kStepBudget = 4000;

// The rules read off a list of words split up front: the independent reading the
// interpreter's single pass must agree with.
void referenceInterpret(MachineState& s, std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t space = text.find(' ', begin);
        if (space == std::string_view::npos) {
            words.push_back(text.substr(begin));
            break;
        }
        words.push_back(text.substr(begin, space - begin));
        begin = space + 1;
    }
    for (std::string_view w : words) {
        if (w.size() >= 2 && w[0] == 'M' && w[1] == '2') {
            s.lineNumber = 1;
            s.stopRequested = 1;
        }
        if (w.find("G1") != std::string_view::npos) {
            s.stepDelayUs = stepDelayFor(s.settings, s.settings.maxMillingSpeed);
        }
        if (w.find("G0") != std::string_view::npos) {
            s.stepDelayUs = stepDelayFor(s.settings, s.settings.maxFeedSpeed);
        }
        const char letters[3] = {'X', 'Y', 'Z'};
        for (int a = 0; a < kAxisCount; ++a) {
            const std::size_t at = w.find(letters[a]);
            if (at == std::string_view::npos) continue;
            const double v = toNumber(w.substr(at + 1));
            s.target[a] = std::fabs(v) > 3.4028234663852886e38
                              ? static_cast<float>(v > 0 ? INFINITY : -INFINITY)
                              : static_cast<float>(v);
        }
        if (w == "\r\n") break;
    }
}

bool sameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

int64_t stepsOf(double mm, float stepSizeMm) {
    int64_t steps = 0;
    FUZZ_CHECK(millimetresToSteps(mm, stepSizeMm, steps));
    return steps;
}

// The move from start to target: exact step counts when it ran to the end, none when it
// was refused, and never beyond the planned distance on any axis.
void checkMove(const FuzzMachine& m, MoveResult result, const MachineState& before) {
    const MachineState& s = m.machine.state;
    if (result == MoveResult::RefusedRange) {
        FUZZ_CHECK(m.port.writes == 0);
        for (int a = 0; a < kAxisCount; ++a) FUZZ_CHECK(s.position[a] == before.position[a]);
        return;
    }
    FUZZ_CHECK(result == MoveResult::Done || result == MoveResult::Aborted);
    const double scale = s.scale;
    const int64_t dx = stepsOf(double{s.target[0]} * scale, s.stepSizeMm[0]) -
                       stepsOf(double{s.start[0]} * scale, s.stepSizeMm[0]);
    const int64_t dy = stepsOf(double{s.target[1]} * scale, s.stepSizeMm[1]) -
                       stepsOf(double{s.start[1]} * scale, s.stepSizeMm[1]);
    const int64_t dz = stepsOf(s.target[2], s.stepSizeMm[2]) - stepsOf(s.start[2], s.stepSizeMm[2]);
    const int64_t zSteps = std::llabs(dz);
    const int64_t moved[3] = {s.position[0], s.position[1], s.position[2]};
    const int64_t planned[3] = {dx, dy, dz};
    if (result == MoveResult::Done) {
        for (int a = 0; a < kAxisCount; ++a) FUZZ_CHECK(moved[a] == planned[a]);
        FUZZ_CHECK(m.display.steps == std::llabs(dx) + std::llabs(dy) + zSteps);
        return;
    }
    FUZZ_CHECK(m.display.exhausted());
    for (int a = 0; a < kAxisCount; ++a) {
        FUZZ_CHECK(std::llabs(moved[a]) <= std::llabs(planned[a]));
        FUZZ_CHECK(moved[a] == 0 || (moved[a] > 0) == (planned[a] > 0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const PortSettings settings = fuzz::pickSettings(provider.ConsumeIntegral<uint8_t>());
    const float scale = fuzz::pickScale(provider.ConsumeIntegral<uint8_t>());
    const bool appendLineEnd = provider.ConsumeBool();
    std::string text = provider.ConsumeRemainingBytesAsString();
    if (appendLineEnd) text += " \r\n";

    FuzzMachine m(kStepBudget);
    MachineState& s = m.machine.state;
    s.settings = settings;
    s.scale = scale;
    deriveStepSizes(s);
    s.stepDelayUs = stepDelayFor(s.settings, s.settings.maxFeedSpeed);
    s.target[0] = 1.5f;
    s.target[1] = -2.0f;
    s.target[2] = 0.25f;
    for (int a = 0; a < kAxisCount; ++a) s.start[a] = s.target[a];

    MachineState expected = s;
    referenceInterpret(expected, text);
    interpretEntryLine(s, text);

    for (int a = 0; a < kAxisCount; ++a) {
        FUZZ_CHECK(sameFloat(s.target[a], expected.target[a]));
        FUZZ_CHECK(!std::isnan(s.target[a]));
    }
    FUZZ_CHECK(s.stepDelayUs == expected.stepDelayUs);
    FUZZ_CHECK(s.stepDelayUs >= 0 && s.stepDelayUs <= kMaxStepDelayUs);
    FUZZ_CHECK(s.lineNumber == expected.lineNumber && s.stopRequested == expected.stopRequested);

    const MachineState before = s;
    const MoveResult result = executeMove(m.machine);
    checkMove(m, result, before);
    return 0;
}
