// A parallel port in memory: one 8-bit data register per address, optionally observed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/port_bits.h"
#include "platform/port_bit_change.h"

namespace vorlath {

// Told of every change of a data register, after it happened (e.g. VcdRecorder).
class PortObserver {
public:
    virtual ~PortObserver() = default;
    virtual void dataChanged(int32_t address, uint8_t value) = 0;
};

class SimulatedPort final : public ParallelPortBits {
public:
    SimulatedPort();

    void SetPortBit(int32_t port, int32_t bit) override;
    void ClrPortBit(int32_t port, int32_t bit) override;
    void NotPortBit(int32_t port, int32_t bit) override;

    uint8_t dataRegister(int32_t address) const;
    void setObserver(PortObserver* observer) { observer_ = observer; }

private:
    struct Register {
        int32_t address;
        uint8_t value;
    };
    Register& registerAt(int32_t address);
    void modify(int32_t port, int32_t bit, PortBitChange change);
    void write(Register& reg, uint8_t value, int32_t address);

    std::vector<Register> registers_;  // a machine uses one or two addresses
    PortObserver* observer_ = nullptr;
};

}  // namespace vorlath
