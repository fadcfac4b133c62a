// DirectIoPort: ioperm on the one address, the shadow byte, one outb per bit operation.
#include "platform/direct_io_port.h"

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
#define VORLATH_HAVE_DIRECT_IO 1
#endif

#include <cerrno>

namespace vorlath {

namespace {

// The legacy I/O space is 16 bits wide.
bool isIoAddress(int32_t address) { return address > 0 && address <= 0xFFFF; }

class RealPortIoSyscalls final : public PortIoSyscalls {
public:
#ifdef VORLATH_HAVE_DIRECT_IO
    int ioperm(unsigned long from, unsigned long count, int turnOn) override {
        return ::ioperm(from, count, turnOn);
    }
    uint8_t inb(uint16_t port) override { return ::inb(port); }
    void outb(uint8_t value, uint16_t port) override { ::outb(value, port); }
#else
    int ioperm(unsigned long, unsigned long, int) override {
        errno = ENOSYS;
        return -1;
    }
    uint8_t inb(uint16_t) override { return 0; }
    void outb(uint8_t, uint16_t) override {}
#endif
};

}  // namespace

PortIoSyscalls& realPortIoSyscalls() {
    static RealPortIoSyscalls io;
    return io;
}

DirectIoPort::DirectIoPort(int32_t address, PortIoSyscalls& io)
    : ShadowedPortBits(address), io_(io) {
    if (!isIoAddress(address)) return;
    if (io_.ioperm(static_cast<unsigned long>(address), 1, 1) != 0) return;
    claimed(io_.inb(static_cast<uint16_t>(address)));
}

DirectIoPort::~DirectIoPort() {
    if (!isOpen()) return;
    released();
    io_.ioperm(static_cast<unsigned long>(address()), 1, 0);
    if (statusAccess_ == StatusAccess::Granted) {
        io_.ioperm(static_cast<unsigned long>(address()) + 1, 1, 0);
    }
}

uint8_t DirectIoPort::readStatus(int32_t port) {
    const auto status = static_cast<unsigned long>(port) + 1;
    if (statusAccess_ == StatusAccess::NotAsked) {
        const bool granted = status <= 0xFFFF && io_.ioperm(status, 1, 1) == 0;
        statusAccess_ = granted ? StatusAccess::Granted : StatusAccess::Denied;
    }
    if (statusAccess_ != StatusAccess::Granted) return statusFromInputLevels(0);
    return io_.inb(static_cast<uint16_t>(status));
}

void DirectIoPort::writeData(int32_t port, uint8_t value) {
    io_.outb(value, static_cast<uint16_t>(port));
}

}  // namespace vorlath
