// The switch and output keys: absent means nothing assigned and no output, a saved machine
// reads back as it was, and a value no machine can use falls back to the default.
#include "settings/io_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ini_document.h"

namespace vorlath {
namespace {

IniDocument documentWith(const std::string& body) {
    return IniDocument(std::string("[") + std::string(kPortSettingsSection) + "]\r\n" + body);
}

PortSettings read(const std::string& body) {
    PortSettings s;
    s.io.outputPin = 7;  // overwritten by the read: an absent key gives the default
    const auto keys = ioKeys();
    readExtraKeys(documentWith(body), kPortSettingsSection, keys, s);
    return s;
}

TEST(IoKeys, AbsentKeysAssignNothingAndWriteNothing) {
    const PortSettings s = read("");
    EXPECT_EQ(s.io, IoSettings{});
    EXPECT_FALSE(anyInputAssigned(s.io));
    const auto keys = ioKeys();
    EXPECT_TRUE(extraItemsToWrite(documentWith(""), kPortSettingsSection, keys, s).empty());
}

TEST(IoKeys, AConfiguredMachineReadsBackAsSaved) {
    PortSettings s;
    s.io.inputs[0] = {InputRole::EStop, true};
    s.io.inputs[1] = {InputRole::HomeLimitX, false};
    s.io.inputs[4] = {InputRole::Probe, true};
    s.io.outputPin = 9;
    s.io.homing.searchMmPerMin = 800;
    s.io.homing.backOffMm = 1.5f;
    std::copy_n("YX", 3, s.io.homing.order);
    s.io.homing.towardSwitch[2] = -1;
    s.io.homing.homeOffsetMm[1] = -2.25f;
    s.io.probe.plateThicknessMm = 19.05f;
    s.io.probe.secondMmPerMin = 10;

    const auto keys = ioKeys();
    std::string body;
    for (const ExtraItem& item :
         extraItemsToWrite(documentWith(""), kPortSettingsSection, keys, s)) {
        body += std::string(item.key) + "=" + item.value + "\r\n";
    }
    EXPECT_NE(body.find("Input10=estop\r\nInput10Invert=1\r\n"), std::string::npos) << body;
    EXPECT_EQ(read(body).io, s.io) << body;
}

TEST(IoKeys, UnusableValuesGiveTheDefault) {
    const PortSettings s = read(
        "Input11=spindle\r\nOutputPin=12\r\nHomeSearchSpeed=0\r\nHomeOrder=XX\r\n"
        "HomeDirectionZ=2\r\nPlateThickness=nan\r\n");
    EXPECT_EQ(s.io, IoSettings{});
}

}  // namespace
}  // namespace vorlath
