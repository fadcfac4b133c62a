// The Linux ppdev backend: /dev/parportN whose base address equals the port address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/shadowed_port_bits.h"

namespace vorlath {

// Index N of the parport whose base address is `address`, read from
// <procRoot>/sys/dev/parport/parportN/base-addr ("888\t1912": decimal base, then base_hi).
std::optional<int> findParportIndex(const std::string& procRoot, int32_t address);

// The system calls PpdevPort makes, so that a test can stand in for the kernel and count
// them. The real ones are ::open, ::ioctl and ::close.
class PpdevSyscalls {
public:
    virtual ~PpdevSyscalls() = default;
    virtual int open(const char* path, int flags) = 0;
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual int close(int fd) = 0;
};

// The kernel's own calls; lives for the whole process.
PpdevSyscalls& realPpdevSyscalls();

// Holds /dev/parportN claimed for its whole life. The claim reads the data register once
// (PPRDATA) into the shadow; every bit operation is then one PPWDATA of the updated shadow.
// Needs membership of the `lp` group, not root.
class PpdevPort final : public ShadowedPortBits {
public:
    // Opens and claims `devicePath` for `address`; check isOpen() afterwards. A device whose
    // data register cannot be read is released again: without its value the other bits
    // could not be kept. `syscalls` must outlive the port.
    PpdevPort(const std::string& devicePath, int32_t address,
              PpdevSyscalls& syscalls = realPpdevSyscalls());
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    const std::string& devicePath() const { return devicePath_; }
    std::string name() const override { return "ppdev " + devicePath_; }

private:
    void writeData(int32_t port, uint8_t value) override;
    // One PPRSTATUS: the raw status byte, BUSY still inverted.
    uint8_t readStatus(int32_t port) override;
    void closeDevice();

    std::string devicePath_;
    PpdevSyscalls& syscalls_;
    int fd_ = -1;
};

}  // namespace vorlath
