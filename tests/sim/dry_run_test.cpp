// runDry and toJson: start-up like the controller, step edges, the report's format.
#include "sim/dry_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "core/machine/event_pump.h"
#include "platform/virtual_counter.h"
#include "sim/step_edge_counter.h"
#include "tests/support/settings_keys_gbk.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

namespace fs = std::filesystem;

// GBK bytes of the section and keys, written as CNC.ini by the settings window.
std::string settingsText(int pulsesPerMm, int feed, int milling) {
    // The fifteen values in key order: pulsesPerMm fills the fifth, ninth and thirteenth slots,
    // one per axis, and the feed and milling speeds fill the last two; the rest are fixed.
    const int values[] = {888,         2, 3, 0, pulsesPerMm, 4,    5,      0,
                          pulsesPerMm, 6, 7, 0, pulsesPerMm, feed, milling};
    std::string text = "[" + std::string(test::kSectionGbk) + "]\r\n";
    for (int i = 0; i < kSettingsKeyCount; ++i)
        text += std::string(test::kKeysGbk[i]) + "=" + std::to_string(values[i]) + "\r\n";
    return text;
}

class DryRunTest : public ::testing::Test {
protected:
    // Each test starts with a CNC.ini of 400 pulses per mm, feed 600 and milling 300 in the
    // scratch folder, which run hands to runDry as the executable's folder, so options without a
    // settingsPath read this file.
    DryRunTest() { write("CNC.ini", settingsText(400, 600, 300)); }

    std::string write(const std::string& name, const std::string& content) {
        const std::string path = scratch.file(name);
        test::writeBytes(path, content);
        return path;
    }
    std::variant<DryRunReport, std::string> run(SimOptions options) {
        return runDry(options, folder.string());
    }

    test::TempFolder scratch{"vorlath-dry-run-"};
    const fs::path folder{scratch.path()};
};

TEST_F(DryRunTest, DefaultSettingsComeFromBesideTheExecutable) {
    SimOptions options;
    options.entries = {"G0 X1"};
    const auto report = std::get<DryRunReport>(run(options));
    // At 400 pulses per mm, G0 X1 is 400 steps; the expected time is 400 steps times 2 times the
    // 25 µs delay, 20000 µs.
    EXPECT_EQ(report.stepDelayUs, 25);
    EXPECT_EQ(report.position[0], 400);
    EXPECT_EQ(report.steps[0], 400);
    EXPECT_EQ(report.elapsedUs, 400 * 2 * 25);
    EXPECT_EQ(report.linesRun, 0);  // entries are not program lines
    EXPECT_EQ(report.backend, "simulated");
}

TEST_F(DryRunTest, ScaleTextIsReadLikeTheScaleBox) {
    SimOptions options;
    options.scaleText = "0.5mm";  // a number followed by letters reads as 0.5
    options.entries = {"G0 X2 Z1"};
    const auto report = std::get<DryRunReport>(run(options));
    // G0 X2 at scale 0.5 is 1 mm, 400 steps, and the unscaled Z1 is also 400 steps.
    EXPECT_EQ(report.position[0], 400);
    EXPECT_EQ(report.position[2], 400);  // Z is never scaled
}

TEST_F(DryRunTest, StepsCountRisingEdgesNotPositions) {
    SimOptions options;
    options.entries = {"G0 X1", "G0 X0"};
    const auto report = std::get<DryRunReport>(run(options));
    EXPECT_EQ(report.position[0], 0);
    // Out to X1 and back gives 400 rising edges each way, 800 in all, while the position ends at 0
    // and reads 0.0000.
    EXPECT_EQ(report.steps[0], 800);
    EXPECT_EQ(report.readouts[0], "0.0000");
}

TEST_F(DryRunTest, UnreadableInputsGiveMessages) {
    SimOptions missingSettings;
    missingSettings.settingsPath = (folder / "none.ini").string();
    // The message names the missing file, so the caller can tell which input could not be read.
    EXPECT_NE(std::get<std::string>(run(missingSettings)).find("none.ini"), std::string::npos);

    SimOptions folderAsProgram;
    folderAsProgram.programPath = folder.string();
    EXPECT_TRUE(std::holds_alternative<std::string>(run(folderAsProgram)));

    SimOptions noSection;
    // A file whose only section is not the port section is turned away with a message rather than
    // a report.
    noSection.settingsPath = write("other.ini", "[Port]\r\nX=1\r\n");
    EXPECT_TRUE(std::holds_alternative<std::string>(run(noSection)));
}

TEST_F(DryRunTest, SettingsUnderAnotherNameLeaveNoCopyBehind) {
    // The private copy goes to the temporary folder, which TMPDIR points at our own.
    const fs::path tmp = folder / "tmp";
    fs::create_directories(tmp);
    // A later setenv may overwrite the text getenv points to, so the old value is copied into
    // savedTmp first, and oldTmp records whether it was set at all for the restore.
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    SimOptions options;
    options.settingsPath = write("machine.ini", settingsText(100, 600, 300));
    options.entries = {"G0 X1"};
    const auto result = run(options);
    // Emptiness is read and TMPDIR restored before any expectation or std::get, so a failing run
    // cannot leave the variable pointing at the scratch folder for later tests.
    const bool tmpEmpty = fs::is_empty(tmp);
    oldTmp ? ::setenv("TMPDIR", savedTmp.c_str(), 1) : ::unsetenv("TMPDIR");

    // machine.ini holds 100 pulses per mm, so X1 landing on 100 steps shows that the named file,
    // not the CNC.ini beside it, was read.
    EXPECT_EQ(std::get<DryRunReport>(result).position[0], 100);
    EXPECT_TRUE(tmpEmpty);
}

// A backend under the name a real one gives itself; it writes nowhere.
class NamedPort final : public ShadowedPortBits {
public:
    // 888 is the same address the StepEdgeCounter in the test watches.
    explicit NamedPort(std::string name) : ShadowedPortBits(888), name_(std::move(name)) {
        claimed(0);
    }
    std::string name() const override { return name_; }

private:
    void writeData(int32_t, uint8_t) override {}
    uint8_t readStatus(int32_t) override { return 0x80; }
    std::string name_;
};

TEST(DryRunReport, NamesThePortInUseAndCountsItsStepEdges) {
    for (const char* name : {"ppdev /dev/parport0", "direct I/O", "simulated"}) {
        NamedPort port(name);
        VirtualCounter counter;
        SimControls controls;
        NullEventPump pump;
        Machine machine{port, counter, controls, pump};
        machine.state.settings.axis[0].stepPin = 3;  // D1
        machine.state.position[0] = 2;
        // 0.005 mm must come out with four decimals as 0.0050.
        controls.readoutsMm[0] = 0.005;
        StepEdgeCounter edges(888, nullptr);
        // On bit 1 the three writes rise, fall and rise again, giving two rising edges; the steps
        // come from these edges, not from the position, which happens to be 2 as well.
        edges.dataChanged(888, 0b10);
        edges.dataChanged(888, 0b00);
        edges.dataChanged(888, 0b10);

        DryRunReport report;
        fillDryRunReport(machine, port, controls, edges, report);
        EXPECT_EQ(report.backend, name);
        EXPECT_EQ(report.position[0], 2);
        EXPECT_EQ(report.readouts[0], "0.0050");
        EXPECT_EQ(report.steps[0], 2) << name;
    }
}

TEST(StepEdgeCounter, CountsRisingEdgesOfItsAddressAndForwardsEverything) {
    struct Recorder : PortObserver {
        int calls = 0;
        void dataChanged(int32_t, uint8_t) override { ++calls; }
    } next;
    // The counter passes every write on to next, whatever its address, and counts rising edges
    // only for writes to its own address.
    StepEdgeCounter counter(888, &next);
    counter.dataChanged(888, 0b0000'0001);  // D0 rises
    counter.dataChanged(888, 0b0000'0010);  // D0 falls, D1 rises
    counter.dataChanged(888, 0b0000'0011);  // D0 rises
    counter.dataChanged(632, 0b1111'1111);  // another address
    EXPECT_EQ(counter.risingEdges(0), 2);
    EXPECT_EQ(counter.risingEdges(1), 1);
    EXPECT_EQ(counter.risingEdges(7), 0);
    // Bits outside 0..7 read as 0 rather than failing.
    EXPECT_EQ(counter.risingEdges(8), 0);
    EXPECT_EQ(counter.risingEdges(-1), 0);
    // The write to 632 counts for nothing but is still forwarded, which makes four calls.
    EXPECT_EQ(next.calls, 4);
}

TEST(JsonReport, KeysInOrderAndFloatsRoundTrip) {
    DryRunReport r;
    r.backend = "simulated";
    r.linesRun = 3;
    r.lineNumber = 1;
    r.position = {4000, -2000, 0};
    // The infinite Z target has no JSON number, so it is written as null; 30.04f prints as 30.04,
    // which reads back to the same float.
    r.target = {30.04f, -0.1f, std::numeric_limits<float>::infinity()};
    r.readouts = {"30.0400", "-0.1000", "0.0000"};
    r.steps = {4000, 2000, 0};
    r.stepDelayUs = 25;
    r.elapsedUs = 300000;
    // The keys come in a fixed order with two spaces of indent, and stopRequested appears as 0
    // though the test never sets it.
    EXPECT_EQ(toJson(r),
              "{\n"
              "  \"backend\": \"simulated\",\n"
              "  \"linesRun\": 3,\n"
              "  \"lineNumber\": 1,\n"
              "  \"stopRequested\": 0,\n"
              "  \"position\": [4000, -2000, 0],\n"
              "  \"target\": [30.04, -0.1, null],\n"
              "  \"readouts\": [\"30.0400\", \"-0.1000\", \"0.0000\"],\n"
              "  \"steps\": [4000, 2000, 0],\n"
              "  \"stepDelayUs\": 25,\n"
              "  \"elapsedUs\": 300000\n"
              "}\n");
}

TEST(JsonReport, TextsAreEscaped) {
    DryRunReport r;
    r.backend = "a\"b\\c\n";
    EXPECT_NE(toJson(r).find("\"a\\\"b\\\\c\\u000a\""), std::string::npos);
}

}  // namespace
}  // namespace vorlath
