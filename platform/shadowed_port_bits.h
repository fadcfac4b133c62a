// The write path every port backend shares: one shadow byte of the data register, and one
// write of the whole byte per bit operation.
#pragma once

#include <cstdint>
#include <string>

#include "core/machine/port_bits.h"
#include "platform/port_bit_change.h"

namespace vorlath {

// A backend that drives the data register at one address. When it claims the device it reads
// the register once into the shadow; from then on SetPortBit, ClrPortBit and NotPortBit compute
// the new byte from the shadow (every other bit as it was) and hand it to writeData: one device
// write per call, never a read. A call for another address, a bit outside 0..7, or a backend
// that has not claimed its device writes nothing.
//
// The shadow assumes nobody else writes the data register while the port is claimed (ppdev's
// claim makes that so for other ppdev users). Not thread-safe: claim and write on one thread.
class ShadowedPortBits : public ParallelPortBits {
public:
    void SetPortBit(int32_t port, int32_t bit) final { change(port, bit, PortBitChange::Set); }
    void ClrPortBit(int32_t port, int32_t bit) final { change(port, bit, PortBitChange::Clear); }
    void NotPortBit(int32_t port, int32_t bit) final { change(port, bit, PortBitChange::Toggle); }
    // One read of the status register, only where the backend drives `port`.
    uint8_t ReadInputPins(int32_t port) final {
        if (port == 0 || shadowFor(port) == nullptr) return 0;
        return inputLevelsFromStatus(readStatus(port));
    }

    // For the operator: "ppdev /dev/parport0", "direct I/O", "simulated" or "none".
    virtual std::string name() const = 0;

    bool isOpen() const { return claimed_; }
    int32_t address() const { return address_; }
    // What this backend last wrote (or read at its claim) at address().
    uint8_t shadow() const { return shadow_; }

protected:
    explicit ShadowedPortBits(int32_t address) : address_(address) {}

    // The device is claimed and its data register holds `current`; writes may begin.
    void claimed(uint8_t current) {
        shadow_ = current;
        claimed_ = true;
    }
    // The device is gone; writes stop.
    void released() { claimed_ = false; }

private:
    // The shadow of the register at `port`, or nullptr when this backend does not drive
    // `port`. The default serves the one claimed address; a backend with several registers
    // (the simulated port) overrides it.
    virtual uint8_t* shadowFor(int32_t port) {
        return claimed_ && port == address_ ? &shadow_ : nullptr;
    }
    // Puts `value` in the data register at `port` with exactly one device write. `port` is
    // one shadowFor accepted; the shadow still holds the old byte and is updated afterwards.
    virtual void writeData(int32_t port, uint8_t value) = 0;
    // The raw status register (base + 1) at `port`, one shadowFor accepted: one device read.
    // A backend that cannot read it returns a byte with every input low.
    virtual uint8_t readStatus(int32_t port) = 0;

    void change(int32_t port, int32_t bit, PortBitChange how) {
        if (!isWritablePortBit(port, bit)) return;
        uint8_t* const shadow = shadowFor(port);
        if (shadow == nullptr) return;
        const uint8_t value = changedPortByte(*shadow, bit, how);
        writeData(port, value);
        *shadow = value;
    }

    int32_t address_;
    uint8_t shadow_ = 0;
    bool claimed_ = false;
};

}  // namespace vorlath
