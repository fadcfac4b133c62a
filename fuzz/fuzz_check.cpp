// The program check over arbitrary program files, with the settings and scale texts of the
// program fuzzer.
//
// Input layout (FuzzedDataProvider): the last bytes pick the settings file, the keys after
// the fifteen (none, ramps, program pauses, pauses with the optional stop, switches and
// the output pin) and the scale text; the rest is the program file's bytes.
//
// Every input: the check ends, its warnings lie on lines that ran, one per code and line
// in order, no-end exactly when the file ended the run, and the run's line counts agree.
// When the program makes few enough steps for the stepping dry run to be quick, the dry run
// of one Start must report exactly what the check reports, field by field.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "check/program_check.h"
#include "fuzz/fuzz_settings.h"
#include "fuzz/fuzz_support.h"
#include "sim/dry_run.h"

namespace {

using namespace vorlath;

constexpr int64_t kStepBudget = 20000;

// The keys after the fifteen: X加速度/X起始速度 ... (ramps), 程序暂停, 选择停, 安全高度.
constexpr std::array<const char*, 5> kExtraKeys = {
    "",
    "X\xBC\xD3\xCB\xD9\xB6\xC8=50\r\nX\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8=60\r\n"
    "Y\xBC\xD3\xCB\xD9\xB6\xC8=40\r\nY\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8=0\r\n"
    "Z\xBC\xD3\xCB\xD9\xB6\xC8=30\r\nZ\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8=30\r\n",
    "\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3=1\r\n",
    "\xB3\xCC\xD0\xF2\xD4\xDD\xCD\xA3=1\r\n\xD1\xA1\xD4\xF1\xCD\xA3=1\r\n"
    "\xB0\xB2\xC8\xAB\xB8\xDF\xB6\xC8=5\r\n",
    "Input10=home-limit-x\r\nInput11=estop\r\nInput12=limit-z\r\nInput15=probe\r\n"
    "OutputPin=9\r\n",
};
constexpr std::size_t kRows = 7;

// One CNC.ini per row of the settings table and set of keys after the fifteen, written once
// per process.
const std::string& settingsPath(std::size_t row, std::size_t extras) {
    static const std::array<std::string, kRows * kExtraKeys.size()> paths = [] {
        std::array<std::string, kRows * kExtraKeys.size()> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = fuzz::scratchFolder() + "/check" + std::to_string(i) + ".ini";
            fuzz::writeWholeFile(
                made[i], test::cncIni(fuzz::settingsTable()[i % kRows]) + kExtraKeys[i / kRows]);
        }
        return made;
    }();
    return paths[row % kRows + kRows * (extras % kExtraKeys.size())];
}

void checkWarnings(const ProgramCheckReport& report) {
    FUZZ_CHECK(report.endLine >= 0 && report.endLine <= report.lines);
    FUZZ_CHECK(report.run.linesRun == report.endLine);
    bool noEnd = false;
    for (std::size_t i = 0; i < report.warnings.size(); ++i) {
        const CheckWarning& w = report.warnings[i];
        FUZZ_CHECK(w.line <= report.endLine);
        if (w.code == WarningCode::NoEnd) {
            // Last but for the rows of the same line whose codes sort after it (a tool change).
            FUZZ_CHECK(w.line == report.endLine);
            noEnd = true;
            continue;
        }
        FUZZ_CHECK(w.line >= 1);
        if (i > 0) {
            const CheckWarning& before = report.warnings[i - 1];
            FUZZ_CHECK(before.line < w.line || (before.line == w.line && before.code < w.code));
        }
    }
    FUZZ_CHECK(noEnd == (report.end == CheckEnd::EndOfProgram));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const uint8_t settingsRow = provider.ConsumeIntegral<uint8_t>();
    const uint8_t extras = provider.ConsumeIntegral<uint8_t>();
    const char* scaleText = fuzz::pickScaleText(provider.ConsumeIntegral<uint8_t>());
    const std::string program = provider.ConsumeRemainingBytesAsString();
    const std::string programPath = fuzz::scratchFolder() + "/check.GC";
    fuzz::writeWholeFile(programPath, program);

    SimOptions options;
    options.settingsPath = settingsPath(settingsRow, extras);
    options.scaleText = scaleText;
    options.programPath = programPath;
    MachineState startUp;
    // Only a refused key may stop the start-up (the output pin on a row's step pin).
    const std::string refused = initialiseMachineState(startUp, options, fuzz::scratchFolder());
    if (!refused.empty()) {
        FUZZ_CHECK(refused.starts_with("CNC.ini: OutputPin="));
        return 0;
    }
    const auto checked = checkProgramFile(programPath, startUp);
    FUZZ_CHECK(std::holds_alternative<ProgramCheckReport>(checked));
    const ProgramCheckReport& report = std::get<ProgramCheckReport>(checked);
    checkWarnings(report);

    if (report.stepsMade > kStepBudget) return 0;
    const auto dry = runDry(options, fuzz::scratchFolder());
    FUZZ_CHECK(std::holds_alternative<DryRunReport>(dry));
    FUZZ_CHECK(toJson(std::get<DryRunReport>(dry)) == toJson(report.run));
    return 0;
}
