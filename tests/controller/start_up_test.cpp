// The start-up both the window and vorlath-sim run: settings loaded and in force, the record
// at its start state, and a missing settings file said once and forgotten once written.
#include "controller/start_up.h"

#include <gtest/gtest.h>

#include "tests/controller/controller_fixture.h"

namespace vorlath {
namespace {

TEST(StartUp, LoadsTheSettingsAndResetsTheRecord) {
    test::TempFolder folder;
    std::filesystem::copy_file(VORLATH_SAMPLE_INI, folder.file("CNC.ini"));
    SettingsFile file = test::ControllerRig::settingsIn(folder.path());
    SettingsStore store(file);
    MachineState state;
    state.position[0] = 77;
    state.start[0] = 5.0f;
    ASSERT_TRUE(startUpMachine(store, state, 2.0f));
    EXPECT_EQ(state.settings.portAddress, 888);
    EXPECT_EQ(state.settings.axis[0].pulsesPerMm, 400);
    EXPECT_FLOAT_EQ(state.stepSizeMm[0], 0.0025f);
    EXPECT_EQ(state.position[0], 0);
    EXPECT_EQ(state.start[0], 0.0f);
    EXPECT_EQ(state.scale, 2.0f);
    EXPECT_GT(state.stepDelayUs, 0);
}

// Without CNC.ini every axis is unusable (step size 0): a typed line is refused, not run.
TEST(StartUp, WithoutSettingsEveryAxisIsUnusable) {
    test::ControllerRig rig(/*withSettings=*/false);
    rig.startUp();
    EXPECT_TRUE(rig.controller.settingsFileMissing());
    EXPECT_EQ(rig.s.stepSizeMm[0], 0.0f);
    rig.controller.setEntryLine(std::make_shared<const std::string>("G0 X1"));
    EXPECT_EQ(rig.controller.enter(), Refusal::NoUsableAxis);
    EXPECT_EQ(rig.controller.jog(AxisId::X, +1), Refusal::UnusableAxis);

    EXPECT_FALSE(rig.controller.settingsFileAppeared());
    std::filesystem::copy_file(VORLATH_SAMPLE_INI, rig.folder.file("CNC.ini"));
    EXPECT_TRUE(rig.controller.settingsFileAppeared());
    EXPECT_FALSE(rig.controller.settingsFileMissing());
    EXPECT_FALSE(rig.controller.settingsFileAppeared());  // said once
}

TEST(StartUp, PutsTheSettingsInForceWithTheFirstJogDistance) {
    test::ControllerRig rig;
    rig.startUp();
    EXPECT_FALSE(rig.controller.settingsFileMissing());
    EXPECT_EQ(rig.controller.settingsInForce().portAddress, 888);
    EXPECT_EQ(rig.s.settings, rig.controller.settingsInForce());
    EXPECT_EQ(rig.controller.jogDistanceMm(), 0.01f);
    EXPECT_FALSE(rig.controller.keyboardJog());
}

}  // namespace
}  // namespace vorlath
