#include "platform/simulated_port.h"

namespace vorlath {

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

void SimulatedPort::SetPortBit(int32_t port, int32_t bit) {
    if (!isWritablePortBit(port, bit)) return;
    Register& reg = registerAt(port);
    write(reg, static_cast<uint8_t>(reg.value | (1u << bit)), port);
}

void SimulatedPort::ClrPortBit(int32_t port, int32_t bit) {
    if (!isWritablePortBit(port, bit)) return;
    Register& reg = registerAt(port);
    write(reg, static_cast<uint8_t>(reg.value & ~(1u << bit)), port);
}

void SimulatedPort::NotPortBit(int32_t port, int32_t bit) {
    if (!isWritablePortBit(port, bit)) return;
    Register& reg = registerAt(port);
    write(reg, static_cast<uint8_t>(reg.value ^ (1u << bit)), port);
}

}  // namespace vorlath
