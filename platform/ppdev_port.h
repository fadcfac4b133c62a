// The Linux ppdev backend: /dev/parportN whose base address equals the port address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/port_bits.h"
#include "platform/port_bit_change.h"

namespace vorlath {

// Index N of the parport whose base address is `address`, read from
// <procRoot>/sys/dev/parport/parportN/base-addr ("888\t1912": decimal base, then base_hi).
std::optional<int> findParportIndex(const std::string& procRoot, int32_t address);

// Holds /dev/parportN claimed for its whole life; every call is a read-modify-write of one
// data bit with PPRDATA/PPWDATA. Needs membership of the `lp` group, not root.
class PpdevPort final : public ParallelPortBits {
public:
    // Opens and claims `devicePath` for `address`; check isOpen() afterwards.
    PpdevPort(const std::string& devicePath, int32_t address);
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string& devicePath() const { return devicePath_; }

    void SetPortBit(int32_t port, int32_t bit) override;
    void ClrPortBit(int32_t port, int32_t bit) override;
    void NotPortBit(int32_t port, int32_t bit) override;

private:
    // Reads the data register, applies `change` to `bit` and writes it back; touches the
    // device only when it is open, `port` is its address and the bit is writable.
    void modify(int32_t port, int32_t bit, PortBitChange change);

    std::string devicePath_;
    int32_t address_;
    int fd_ = -1;
};

}  // namespace vorlath
