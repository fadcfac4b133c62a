// A port that only counts its bit operations, for tests and fuzz targets that need to know
// whether (and how often) anything was written, not what.
#pragma once

#include <cstdint>

#include "core/machine/port_bits.h"

namespace vorlath::test {

// Counts every SetPortBit, ClrPortBit and NotPortBit, whatever the address and bit.
class CountingPort final : public ParallelPortBits {
public:
    int64_t writes = 0;
    void SetPortBit(int32_t, int32_t) override { ++writes; }
    void ClrPortBit(int32_t, int32_t) override { ++writes; }
    void NotPortBit(int32_t, int32_t) override { ++writes; }
    uint8_t ReadInputPins(int32_t) override { return 0; }
};

}  // namespace vorlath::test
