// The settings windows' round trip without a window: a copy of the settings in force, the
// file reloaded into it through the controller's store, the copy handed back. A refused
// load never reaches the machine; an applied copy is in force with its step sizes.
#include <gtest/gtest.h>

#include "tests/controller/controller_fixture.h"
#include "tests/support/settings_keys_gbk.h"

namespace vorlath {
namespace {

const test::SettingsTexts kForceMachine = {"888", "2", "3", "0", "200", "4",   "5",  "0",
                                           "400", "6", "7", "0", "400", "600", "300"};
// GBK: X加速度, a ramp key that must be a whole number.
constexpr const char* kUnreadableAccel = "X\xBC\xD3\xCB\xD9\xB6\xC8=fast\r\n";

// What the settings window does between its opening and its close.
PortSettings reloadedCopy(test::ControllerRig& rig) {
    PortSettings copy = rig.controller.settingsInForce();
    const SettingsLoad& load = rig.controller.settingsStore().reload();
    if (load.found) copy = load.settings;
    return copy;
}

TEST(SettingsInForce, ARefusedLoadNeverReachesTheMachine) {
    test::ControllerRig rig;
    rig.startUp();
    const PortSettings before = rig.controller.settingsInForce();
    test::writeBytes(rig.folder.file("CNC.ini"), test::cncIni(kForceMachine) + kUnreadableAccel);

    const PortSettings copy = reloadedCopy(rig);
    ASSERT_EQ(copy.axis[0].pulsesPerMm, 200);  // shown, but not to be used
    EXPECT_EQ(rig.controller.applySettings(copy), SettingsApply::Refused);
    EXPECT_EQ(rig.controller.settingsInForce(), before);
    EXPECT_EQ(rig.s.settings, before);
    EXPECT_FLOAT_EQ(rig.s.stepSizeMm[0], 0.0025f);

    // Mended, the next reload goes through.
    test::writeBytes(rig.folder.file("CNC.ini"), test::cncIni(kForceMachine));
    EXPECT_EQ(rig.controller.applySettings(reloadedCopy(rig)), SettingsApply::InForce);
    rig.finish();  // the port claim of the new settings
    EXPECT_EQ(rig.s.settings.axis[0].pulsesPerMm, 200);
}

// At start-up a refused file configures nothing: every axis is unusable.
TEST(SettingsInForce, AStartUpWithARefusedValueConfiguresNothing) {
    test::ControllerRig rig(/*withSettings=*/false);
    test::writeBytes(rig.folder.file("CNC.ini"), test::cncIni(kForceMachine) + kUnreadableAccel);
    rig.startUp();
    EXPECT_TRUE(rig.controller.settingsStore().refused());
    EXPECT_FALSE(rig.controller.settingsFileMissing());
    EXPECT_EQ(rig.controller.settingsInForce(), PortSettings{});
    EXPECT_EQ(rig.s.settings, PortSettings{});
    EXPECT_EQ(rig.s.stepSizeMm[0], 0.0f);
    EXPECT_EQ(rig.controller.jog(AxisId::X, +1), Refusal::UnusableAxis);
}

TEST(SettingsInForce, AnAppliedCopyIsInForceWithTheStepSizesItGives) {
    test::ControllerRig rig;
    rig.startUp();
    PortSettings copy = rig.controller.settingsInForce();
    copy.axis[0].pulsesPerMm = 200;
    EXPECT_EQ(rig.controller.applySettings(copy), SettingsApply::InForce);
    rig.finish();
    EXPECT_EQ(rig.controller.settingsInForce(), copy);
    EXPECT_FLOAT_EQ(rig.controller.derivedSettings().stepSizeMm[0], 0.005f);
    EXPECT_FLOAT_EQ(rig.s.stepSizeMm[0], 0.005f);
    ASSERT_EQ(rig.controller.jog(AxisId::X, +1), Refusal::None);  // 0.01 mm
    rig.finish();
    EXPECT_EQ(rig.s.position[0], 2);

    // The same copy again changes nothing and starts no claim.
    EXPECT_EQ(rig.controller.applySettings(copy), SettingsApply::Unchanged);
    EXPECT_FALSE(rig.session.busy());
}

// Handed back during a run: the run ends on the settings it started with, then the new ones
// are in force with their step sizes.
TEST(SettingsInForce, ACopyAppliedDuringARunIsInForceWithItsStepSizesAfterIt) {
    test::ControllerRig rig;
    rig.startUp();
    rig.open("G1 X1\r\nM2\r\n");
    PortSettings copy = rig.controller.settingsInForce();
    copy.axis[0].pulsesPerMm = 200;
    rig.whileStepping(
        20, [&] { ASSERT_EQ(rig.controller.start(), Refusal::None); },
        [&] {
            EXPECT_EQ(rig.controller.applySettings(copy), SettingsApply::AtMotionEnd);
            EXPECT_EQ(rig.controller.settingsInForce(), copy);
        });
    EXPECT_EQ(rig.s.position[0], 400);  // 1 mm at 400 pulses per mm
    EXPECT_EQ(rig.s.settings, copy);
    EXPECT_FLOAT_EQ(rig.s.stepSizeMm[0], 0.005f);
}

}  // namespace
}  // namespace vorlath
