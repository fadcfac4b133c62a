// The three bit operations through which every step reaches the parallel port.
#pragma once

#include <cstdint>

namespace vorlath {

// One bit of the data register at `port`. Bits are 0..7 (DB-25 pins 2..9); a bit outside
// that range or a port of 0 writes nothing. Every other bit of the register is kept.
class ParallelPortBits {
public:
    virtual ~ParallelPortBits() = default;
    virtual void SetPortBit(int32_t port, int32_t bit) = 0;
    virtual void ClrPortBit(int32_t port, int32_t bit) = 0;
    virtual void NotPortBit(int32_t port, int32_t bit) = 0;
    // The levels of the status register's five inputs at `port` as wired: bit 0 is pin 10,
    // then 11, 12, 13, 15 (kInputPins); 1 is high at the connector. BUSY's hardware
    // inversion is already undone. A port of 0, or one the backend does not drive, reads 0.
    virtual uint8_t ReadInputPins(int32_t port) = 0;
};

// The input levels (as ReadInputPins gives them) in a raw status register byte: pin 15 is
// bit 3 (nError), 13 bit 4 (Select), 12 bit 5 (PaperOut), 10 bit 6 (nAck), and pin 11 is
// bit 7 (BUSY), which the port's hardware inverts: a high pin reads 0.
constexpr uint8_t inputLevelsFromStatus(uint8_t status) {
    const auto bit = [status](int n) { return (status >> n) & 1; };
    return static_cast<uint8_t>(bit(6) | ((bit(7) ^ 1) << 1) | (bit(5) << 2) | (bit(4) << 3) |
                                (bit(3) << 4));
}
// The reverse: the raw status byte a port shows for input `levels` (bits 0..2 read 0).
constexpr uint8_t statusFromInputLevels(uint8_t levels) {
    const auto bit = [levels](int n) { return (levels >> n) & 1; };
    return static_cast<uint8_t>((bit(0) << 6) | ((bit(1) ^ 1) << 7) | (bit(2) << 5) |
                                (bit(3) << 4) | (bit(4) << 3));
}

// True when a write of `bit` at `port` may touch hardware at all.
constexpr bool isWritablePortBit(int32_t port, int32_t bit) {
    return port != 0 && bit >= 0 && bit <= 7;
}

}  // namespace vorlath
