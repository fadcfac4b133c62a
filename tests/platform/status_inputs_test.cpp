// The status register's bits to the five input pins: BUSY (pin 11) is inverted by the
// port's hardware, so its bit reads 0 while the pin is high.
#include <gtest/gtest.h>

#include "core/machine/port_bits.h"
#include "platform/simulated_port.h"

namespace vorlath {
namespace {

struct StatusCase {
    uint8_t status;
    uint8_t levels;  // bit 0 pin 10, 1 pin 11, 2 pin 12, 3 pin 13, 4 pin 15
    const char* what;
};

const StatusCase kCases[] = {
    {0x80, 0b00000, "every pin low: BUSY's bit is 1"},
    {0x00, 0b00010, "all bits 0: only pin 11 is high"},
    {0x78, 0b11111, "every pin high: BUSY's bit is 0"},
    {0xF8, 0b11101, "every bit 1: pin 11 is the one low pin"},
    {0xC0, 0b00001, "pin 10 (nAck, bit 6)"},
    {0xA0, 0b00100, "pin 12 (PaperOut, bit 5)"},
    {0x90, 0b01000, "pin 13 (Select, bit 4)"},
    {0x88, 0b10000, "pin 15 (nError, bit 3)"},
    {0x87, 0b00000, "bits 0-2 carry no input"},
};

TEST(StatusInputs, RawStatusBytesToPinLevels) {
    for (const StatusCase& c : kCases) {
        EXPECT_EQ(inputLevelsFromStatus(c.status), c.levels) << c.what;
    }
    for (int levels = 0; levels < 32; ++levels) {
        EXPECT_EQ(inputLevelsFromStatus(statusFromInputLevels(static_cast<uint8_t>(levels))),
                  levels);
    }
}

TEST(StatusInputs, TheSimulatedPortShowsItsSourceOrEveryPinLow) {
    struct Source final : PortStatusSource {
        uint8_t status(int32_t address) override { return address == 888 ? 0x40 | 0x80 : 0x80; }
    } source;
    SimulatedPort port;
    EXPECT_EQ(port.ReadInputPins(888), 0);
    port.setStatusSource(&source);
    EXPECT_EQ(port.ReadInputPins(888), 0b00001);
    EXPECT_EQ(port.ReadInputPins(0), 0);  // address 0 is no port
}

}  // namespace
}  // namespace vorlath
