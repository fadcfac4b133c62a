#include "platform/port_router.h"

namespace vorlath {

class PortRouter::NoPort final : public ParallelPortBits {
public:
    void SetPortBit(int32_t, int32_t) override {}
    void ClrPortBit(int32_t, int32_t) override {}
    void NotPortBit(int32_t, int32_t) override {}
};

PortRouter::PortRouter(PortRouterOptions options)
    : options_(std::move(options)), none_(std::make_unique<NoPort>()), active_(none_.get()) {}

PortRouter::~PortRouter() = default;

void PortRouter::select(int32_t address) {
    ppdev_.reset();
    directIo_.reset();
    address_ = address;
    selected_ = true;
    if (address == 0) {
        kind_ = PortBackendKind::None;
        active_ = none_.get();
        return;
    }
    if (options_.tryHardware) {
        if (const auto index = findParportIndex(options_.procRoot, address)) {
            auto port = std::make_unique<PpdevPort>(
                options_.devRoot + "/parport" + std::to_string(*index), address);
            if (port->isOpen()) {
                ppdev_ = std::move(port);
                kind_ = PortBackendKind::Ppdev;
                active_ = ppdev_.get();
                return;
            }
        }
        auto port = std::make_unique<DirectIoPort>(address);
        if (port->isOpen()) {
            directIo_ = std::move(port);
            kind_ = PortBackendKind::DirectIo;
            active_ = directIo_.get();
            return;
        }
    }
    kind_ = PortBackendKind::Simulated;
    active_ = &simulated_;
}

PortBackendKind PortRouter::backendFor(int32_t address) {
    route(address);
    return kind_;
}

std::string PortRouter::backendName(int32_t address) {
    const PortBackendKind kind = backendFor(address);
    if (kind == PortBackendKind::Ppdev) return "ppdev " + ppdev_->devicePath();
    return backendKindName(kind);
}

const char* backendKindName(PortBackendKind kind) {
    switch (kind) {
        case PortBackendKind::Ppdev: return "ppdev";
        case PortBackendKind::DirectIo: return "direct I/O";
        case PortBackendKind::Simulated: return "simulated";
        case PortBackendKind::None: break;
    }
    return "none";
}

}  // namespace vorlath
