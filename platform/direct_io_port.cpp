#include "platform/direct_io_port.h"

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
#define VORLATH_HAVE_DIRECT_IO 1
#endif

namespace vorlath {

namespace {
// The legacy I/O space is 16 bits wide.
bool isIoAddress(int32_t address) { return address > 0 && address <= 0xFFFF; }
}  // namespace

DirectIoPort::DirectIoPort(int32_t address) : address_(address) {
#ifdef VORLATH_HAVE_DIRECT_IO
    if (isIoAddress(address)) open_ = ::ioperm(static_cast<unsigned long>(address), 1, 1) == 0;
#endif
}

DirectIoPort::~DirectIoPort() {
#ifdef VORLATH_HAVE_DIRECT_IO
    if (open_) ::ioperm(static_cast<unsigned long>(address_), 1, 0);
#endif
}

void DirectIoPort::modify(int32_t port, int32_t bit, PortBitChange change) {
    if (!open_ || port != address_ || !isWritablePortBit(port, bit)) return;
#ifdef VORLATH_HAVE_DIRECT_IO
    const auto io = static_cast<unsigned short>(address_);
    outb(changedPortByte(inb(io), bit, change), io);
#else
    (void)change;
#endif
}

void DirectIoPort::SetPortBit(int32_t port, int32_t bit) {
    modify(port, bit, PortBitChange::Set);
}
void DirectIoPort::ClrPortBit(int32_t port, int32_t bit) {
    modify(port, bit, PortBitChange::Clear);
}
void DirectIoPort::NotPortBit(int32_t port, int32_t bit) {
    modify(port, bit, PortBitChange::Toggle);
}

}  // namespace vorlath
