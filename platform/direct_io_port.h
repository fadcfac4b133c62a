// Direct port I/O (ioperm, inb, outb) on exactly one address; needs CAP_SYS_RAWIO.
#pragma once

#include <cstdint>

#include "core/port_bits.h"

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
    template <typename Change>
    void modify(int32_t port, int32_t bit, Change change);

    int32_t address_;
    bool open_ = false;
};

}  // namespace vorlath
