// Every converted golden program (tests/golden/import_*/expected.GC) is in the form the
// controller reads exactly: "G0|G1 X.. Y.. Z.." in upper case with plain decimal numbers,
// CR LF, and one M2 at the end; and the interpreter, reading each line as the runner
// hands it over, sets exactly those targets and that speed. For a machine that stops for
// them (the case's CNC.ini), pauses, tool changes and messages stand on lines of their own
// that move nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "check/program_check.h"
#include "core/machine/start_up_reset.h"
#include "core/machine/step_delay.h"
#include "core/numbers.h"
#include "gcode/interpreter.h"
#include "settings/settings_file.h"
#include "tests/importer/import_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sample_settings.h"

namespace vorlath {
namespace {

// Calls `check(name, path)` for every converted golden program; returns how many there are.
template <class Check>
int forEachImportedProgram(Check&& check) {
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VORLATH_GOLDEN_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::filesystem::path program = entry.path() / "expected.GC";
        if (!name.starts_with("import_") || !std::filesystem::exists(program)) continue;
        ++programs;
        check(name, program);
    }
    return programs;
}

// The settings of the case's machine: its CNC.ini over the sample's, when it has one.
PortSettings machineOf(const std::filesystem::path& caseFolder) {
    PortSettings settings = test::sampleSettings();
    if (!std::filesystem::exists(caseFolder / "CNC.ini")) return settings;
    SettingsFile file;
    file.programFolder = caseFolder.string();
    EXPECT_TRUE(loadPortSettings(file, settings)) << caseFolder;
    return settings;
}

// A line kept for a machine that stops for it: the interpreter moves nothing for it, and
// reads exactly the stop it stands for.
void expectStopLine(const std::string& name, const std::string& line, const PortSettings& m) {
    static const std::regex kStop(R"(M0|M1|(T[0-9]{1,5} )?M6|\(MSG, [ -(*-~]*\))");
    ASSERT_TRUE(std::regex_match(line, kStop)) << name << ": " << line;
    const bool pause = line == "M0" || line == "M1";
    const bool message = line.starts_with("(MSG");
    EXPECT_TRUE(pause     ? m.pauses.programPauses
                : message ? true
                          : m.toolChange.enabled)
        << name << ": " << line << " on a machine that does not stop for it";
    MachineState state;
    state.settings = m;
    const MoveRecord record = interpretLine(state, 1, line);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(record.target[a], 0.0f) << name << ": " << line;
    EXPECT_EQ(state.stopRequested, 0);
    EXPECT_EQ(record.changesTool, line.ends_with("M6")) << name << ": " << line;
    EXPECT_EQ(record.hasMessage, message) << name << ": " << line;
}

TEST(ImportGoldenPrograms, AreInTheDialectsExactForm) {
    static const std::regex kMove(
        R"((G0|G1) X(-?[0-9]+(\.[0-9]{1,4})?) Y(-?[0-9]+(\.[0-9]{1,4})?) Z(-?[0-9]+(\.[0-9]{1,4})?))");
    const int programs =
        forEachImportedProgram([](const std::string& name, const std::filesystem::path& program) {
            const std::vector<std::string> lines =
                test::programLines(test::readBytes(program.string()));
            ASSERT_FALSE(lines.empty()) << name;
            EXPECT_EQ(lines.back(), "M2") << name;
            MachineState state;
            state.settings.maxFeedSpeed = 600;
            state.settings.maxMillingSpeed = 300;
            state.settings.axis[0].pulsesPerMm = 400;
            const PortSettings machine = machineOf(program.parent_path());
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                std::smatch words;
                if (!std::regex_match(lines[i], words, kMove)) {
                    expectStopLine(name, lines[i], machine);
                    continue;
                }
                interpretEntryLine(state, lines[i] + " \r\n");
                const bool cut = words[1] == "G1";
                EXPECT_EQ(state.stepDelayUs,
                          stepDelayFor(state.settings, cut ? state.settings.maxMillingSpeed
                                                           : state.settings.maxFeedSpeed));
                for (int a = 0; a < 3; ++a) {
                    EXPECT_EQ(state.target[a], toStoredFloat(std::stod(words[2 + 2 * a].str())))
                        << name << ": " << lines[i];
                }
                EXPECT_EQ(state.stopRequested, 0);
            }
        });
    EXPECT_GE(programs, 5);
}

// The round trip: every converted program passes the program check on its machine (the
// sample's, or the case's CNC.ini) without a danger warning, and runs to its M2.
TEST(ImportGoldenPrograms, PassTheProgramCheckWithoutDanger) {
    const int programs =
        forEachImportedProgram([&](const std::string& name, const std::filesystem::path& program) {
            MachineState machine;
            machine.settings = machineOf(program.parent_path());
            resetForStartUp(machine, 1.0f);
            auto checked = checkProgramFile(program.string(), machine);
            ASSERT_TRUE(std::holds_alternative<ProgramCheckReport>(checked)) << name;
            const auto& report = std::get<ProgramCheckReport>(checked);
            for (const CheckWarning& w : report.warnings) {
                EXPECT_NE(warningInfo(w.code).severity, Severity::Danger)
                    << name << " line " << w.line << ": " << warningInfo(w.code).code;
            }
            EXPECT_EQ(report.endLine, report.lines) << name;  // ran to the M2 on its last line
        });
    EXPECT_GE(programs, 5);
}

}  // namespace
}  // namespace vorlath
