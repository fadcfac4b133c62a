// Direct port I/O (ioperm, inb, outb) on exactly one address; needs CAP_SYS_RAWIO.
#pragma once

#include <cstdint>

#include "core/port_bits.h"
#include "platform/port_bit_change.h"

namespace vorlath {

class DirectIoPort final : public ParallelPortBits {
public:
    // Asks for access to the single byte at `address`; check isOpen() afterwards.
    explicit DirectIoPort(int32_t address);
    ~DirectIoPort() override;
    DirectIoPort(const DirectIoPort&) = delete;
    DirectIoPort& operator=(const DirectIoPort&) = delete;

    bool isOpen() const { return open_; }

    void SetPortBit(int32_t port, int32_t bit) override;
    void ClrPortBit(int32_t port, int32_t bit) override;
    void NotPortBit(int32_t port, int32_t bit) override;

private:
    // Reads the data register, applies `change` to `bit` and writes it back; touches the
    // device only when it is open, `port` is its address and the bit is writable.
    void modify(int32_t port, int32_t bit, PortBitChange change);

    int32_t address_;
    bool open_ = false;
};

}  // namespace vorlath
