// PortRouter: trying ppdev, direct I/O and the simulated port in turn, and passing bits on.
#include "platform/port_router.h"

namespace vorlath {

class PortRouter::NoPort final : public ShadowedPortBits {
public:
    NoPort() : ShadowedPortBits(0) {}  // never claimed: every write is dropped
    std::string name() const override { return "none"; }

private:
    void writeData(int32_t, uint8_t) override {}
    uint8_t readStatus(int32_t) override { return statusFromInputLevels(0); }
};

PortRouter::PortRouter(PortRouterOptions options)
    : options_(std::move(options)), none_(std::make_unique<NoPort>()), active_(none_.get()) {}

PortRouter::~PortRouter() = default;

PortBackendKind PortRouter::claim(int32_t address) {
    route(address);
    return kind_;
}

PublishedPortBackend PortRouter::publishedBackend() const {
    const std::lock_guard lock(publishedMutex_);
    return published_;
}

void PortRouter::select(int32_t address) {
    ppdev_.reset();  // releases the old device before the new one is claimed
    directIo_.reset();
    address_ = address;
    selected_ = true;
    if (address == 0) {
        activate(PortBackendKind::None, *none_);
    } else if (!options_.tryHardware || (!tryPpdev(address) && !tryDirectIo(address))) {
        activate(PortBackendKind::Simulated, simulated_);
    }
}

bool PortRouter::tryPpdev(int32_t address) {
    const auto index = findParportIndex(options_.procRoot, address);
    if (!index) return false;
    const std::string path = options_.devRoot + "/parport" + std::to_string(*index);
    auto port = options_.ppdevSyscalls != nullptr
                    ? std::make_unique<PpdevPort>(path, address, *options_.ppdevSyscalls)
                    : std::make_unique<PpdevPort>(path, address);
    if (!port->isOpen()) return false;
    ppdev_ = std::move(port);
    activate(PortBackendKind::Ppdev, *ppdev_);
    return true;
}

bool PortRouter::tryDirectIo(int32_t address) {
    auto port = options_.portIoSyscalls != nullptr
                    ? std::make_unique<DirectIoPort>(address, *options_.portIoSyscalls)
                    : std::make_unique<DirectIoPort>(address);
    if (!port->isOpen()) return false;
    directIo_ = std::move(port);
    activate(PortBackendKind::DirectIo, *directIo_);
    return true;
}

void PortRouter::activate(PortBackendKind kind, ShadowedPortBits& backend) {
    kind_ = kind;
    active_ = &backend;
    PublishedPortBackend published{address_, kind, backend.name()};
    const std::lock_guard lock(publishedMutex_);
    published_ = std::move(published);
}

PortBackendKind PortRouter::backendFor(int32_t address) {
    route(address);
    return kind_;
}

std::string PortRouter::backendName(int32_t address) { return route(address).name(); }

}  // namespace vorlath
