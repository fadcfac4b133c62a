// SimulatedPort: the data registers in memory, and the observer told of each real change.
#include "platform/simulated_port.h"

#include <cstddef>

namespace vorlath {

namespace {
// Addresses a machine writes to: one or two, so registerAt never allocates while stepping.
constexpr std::size_t kReservedAddresses = 4;
}  // namespace

// Always open; address() is 0 because every address has its own register.
SimulatedPort::SimulatedPort() : ShadowedPortBits(0) {
    registers_.reserve(kReservedAddresses);
    claimed(0);
}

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

// The register is its own shadow: store the byte, then tell the observer of a real change.
void SimulatedPort::writeData(int32_t port, uint8_t value) {
    Register& reg = registerAt(port);
    if (reg.value == value) return;
    reg.value = value;
    if (observer_ != nullptr) observer_->dataChanged(port, value);
}

}  // namespace vorlath
