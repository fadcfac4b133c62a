// A parallel port in memory: one 8-bit data register per address, optionally observed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shadowed_port_bits.h"

namespace vorlath {

// Told of every change of a data register, after it happened (e.g. VcdRecorder).
class PortObserver {
public:
    virtual ~PortObserver() = default;
    virtual void dataChanged(int32_t address, uint8_t value) = 0;
};

// What the simulated port's status register shows (e.g. the simulated machine's switches).
class PortStatusSource {
public:
    virtual ~PortStatusSource() = default;
    // The raw status byte at `address` (BUSY inverted as on real hardware).
    virtual uint8_t status(int32_t address) = 0;
};

// The simulated port's name for the operator; the dry run and the program check report it
// as their backend.
inline constexpr std::string_view kSimulatedPortName = "simulated";

// Serves every non-zero address, each with a register of its own that starts at 0; the
// registers are the shadows, so a write only has to tell the observer.
class SimulatedPort final : public ShadowedPortBits {
public:
    SimulatedPort();

    std::string name() const override { return std::string(kSimulatedPortName); }

    uint8_t dataRegister(int32_t address) const;
    void setObserver(PortObserver* observer) { observer_ = observer; }
    PortObserver* observer() const { return observer_; }
    // Without a source every input reads low.
    void setStatusSource(PortStatusSource* source) { statusSource_ = source; }

private:
    struct Register {
        int32_t address;
        uint8_t value;
    };
    Register& registerAt(int32_t address);
    uint8_t* shadowFor(int32_t port) override { return &registerAt(port).value; }
    void writeData(int32_t port, uint8_t value) override;
    uint8_t readStatus(int32_t port) override {
        return statusSource_ != nullptr ? statusSource_->status(port) : statusFromInputLevels(0);
    }

    std::vector<Register> registers_;  // a machine uses one or two addresses
    PortObserver* observer_ = nullptr;
    PortStatusSource* statusSource_ = nullptr;
};

}  // namespace vorlath
