#include "platform/simulated_port.h"

#include <cstddef>

namespace vorlath {

namespace {
// Addresses a machine writes to: one or two, so registerAt never allocates while stepping.
constexpr std::size_t kReservedAddresses = 4;
}  // namespace

SimulatedPort::SimulatedPort() { registers_.reserve(kReservedAddresses); }

SimulatedPort::Register& SimulatedPort::registerAt(int32_t address) {
    for (Register& reg : registers_) {
        if (reg.address == address) return reg;
    }
    registers_.push_back({address, 0});
    return registers_.back();
}

uint8_t SimulatedPort::dataRegister(int32_t address) const {
    for (const Register& reg : registers_) {
        if (reg.address == address) return reg.value;
    }
    return 0;
}

void SimulatedPort::write(Register& reg, uint8_t value, int32_t address) {
    if (reg.value == value) return;
    reg.value = value;
    if (observer_ != nullptr) observer_->dataChanged(address, value);
}

void SimulatedPort::modify(int32_t port, int32_t bit, PortBitChange change) {
    if (!isWritablePortBit(port, bit)) return;
    Register& reg = registerAt(port);
    write(reg, changedPortByte(reg.value, bit, change), port);
}

void SimulatedPort::SetPortBit(int32_t port, int32_t bit) { modify(port, bit, PortBitChange::Set); }

void SimulatedPort::ClrPortBit(int32_t port, int32_t bit) {
    modify(port, bit, PortBitChange::Clear);
}

void SimulatedPort::NotPortBit(int32_t port, int32_t bit) {
    modify(port, bit, PortBitChange::Toggle);
}

}  // namespace vorlath
