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
};

// True when a write of `bit` at `port` may touch hardware at all.
constexpr bool isWritablePortBit(int32_t port, int32_t bit) {
    return port != 0 && bit >= 0 && bit <= 7;
}

}  // namespace vorlath
