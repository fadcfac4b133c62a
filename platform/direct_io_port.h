// Direct port I/O (ioperm, inb, outb) on exactly one address; needs CAP_SYS_RAWIO.
#pragma once

#include <cstdint>
#include <string>

#include "platform/shadowed_port_bits.h"

namespace vorlath {

// The port I/O DirectIoPort performs, so that a test can stand in for the processor and
// count it. The real ones are ioperm, inb and outb (x86 only; elsewhere ioperm fails).
class PortIoSyscalls {
public:
    virtual ~PortIoSyscalls() = default;
    virtual int ioperm(unsigned long from, unsigned long count, int turnOn) = 0;
    virtual uint8_t inb(uint16_t port) = 0;
    virtual void outb(uint8_t value, uint16_t port) = 0;
};

// The processor's own instructions; lives for the whole process.
PortIoSyscalls& realPortIoSyscalls();

// ioperm is granted per thread: construct on the thread that writes. The claim reads the data
// register once (inb) into the shadow; every bit operation is then one outb, every read of
// the inputs one inb of the status register.
class DirectIoPort final : public ShadowedPortBits {
public:
    // Asks for access to the single byte at `address`; check isOpen() afterwards. `io` must
    // outlive the port.
    explicit DirectIoPort(int32_t address, PortIoSyscalls& io = realPortIoSyscalls());
    ~DirectIoPort() override;
    DirectIoPort(const DirectIoPort&) = delete;
    DirectIoPort& operator=(const DirectIoPort&) = delete;

    std::string name() const override { return "direct I/O"; }

private:
    void writeData(int32_t port, uint8_t value) override;
    // inb(address + 1). Access to the status byte is asked for at the first read (on the
    // writing thread, where the claim was made), so a machine without inputs asks for none.
    uint8_t readStatus(int32_t port) override;

    PortIoSyscalls& io_;
    enum class StatusAccess : uint8_t {
        NotAsked,
        Granted,
        Denied
    } statusAccess_ = StatusAccess::NotAsked;
};

}  // namespace vorlath
