// The read-modify-write step shared by every port backend: the data register byte after
// SetPortBit, ClrPortBit or NotPortBit.
#pragma once

#include <cstdint>

namespace vorlath {

enum class PortBitChange { Set, Clear, Toggle };

// `old` with `bit` set, cleared or toggled; every other bit kept. A bit outside 0..7 changes
// nothing. Callers check isWritablePortBit before they read the register, so that such a
// bit (or address 0) neither reads nor writes the hardware.
constexpr uint8_t changedPortByte(uint8_t old, int32_t bit, PortBitChange change) {
    if (bit < 0 || bit > 7) return old;
    const auto mask = static_cast<uint8_t>(1u << bit);
    switch (change) {
        case PortBitChange::Set:
            return static_cast<uint8_t>(old | mask);
        case PortBitChange::Clear:
            return static_cast<uint8_t>(old & ~mask);
        case PortBitChange::Toggle:
            return static_cast<uint8_t>(old ^ mask);
    }
    return old;
}

}  // namespace vorlath
