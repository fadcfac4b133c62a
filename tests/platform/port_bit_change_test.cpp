// changedPortByte: the byte every port backend writes back to the register.
#include "platform/port_bit_change.h"

#include <gtest/gtest.h>

#include <climits>

namespace vorlath {
namespace {

struct ByteCase {
    uint8_t old;
    int32_t bit;
    PortBitChange change;
    uint8_t expected;
};

TEST(PortBitChange, ChangesOnlyTheNamedBit) {
    const ByteCase cases[] = {
        {0x00, 0, PortBitChange::Set, 0x01},    {0x7E, 7, PortBitChange::Set, 0xFE},
        {0x81, 0, PortBitChange::Set, 0x81},    {0xFF, 3, PortBitChange::Clear, 0xF7},
        {0x80, 7, PortBitChange::Clear, 0x00},  {0x01, 4, PortBitChange::Clear, 0x01},
        {0x0F, 0, PortBitChange::Toggle, 0x0E}, {0x0E, 0, PortBitChange::Toggle, 0x0F},
        {0x00, 7, PortBitChange::Toggle, 0x80}, {0xA5, 6, PortBitChange::Toggle, 0xE5},
    };
    for (const ByteCase& c : cases) {
        EXPECT_EQ(changedPortByte(c.old, c.bit, c.change), c.expected)
            << "old " << int{c.old} << " bit " << c.bit << " change " << static_cast<int>(c.change);
    }
}

TEST(PortBitChange, BitsOutsideTheRegisterChangeNothing) {
    for (const PortBitChange change :
         {PortBitChange::Set, PortBitChange::Clear, PortBitChange::Toggle}) {
        for (const int32_t bit : {-1, 8, 31, 32, INT32_MIN, INT32_MAX}) {
            EXPECT_EQ(changedPortByte(0x5A, bit, change), 0x5A) << "bit " << bit;
        }
    }
}

}  // namespace
}  // namespace vorlath
