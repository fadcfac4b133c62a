// Chooses the backend that drives the port address: ppdev, then direct I/O, then simulated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/port_bits.h"
#include "platform/direct_io_port.h"
#include "platform/ppdev_port.h"
#include "platform/simulated_port.h"

namespace vorlath {

enum class PortBackendKind { None, Ppdev, DirectIo, Simulated };

struct PortRouterOptions {
    std::string procRoot = "/proc";  // where sys/dev/parport lives
    std::string devRoot = "/dev";    // where parportN lives
    bool tryHardware = true;         // false: always simulated (tests, dry runs)
};

// Selection happens when an address is first used and again whenever the address changes
// (a settings reload). Address 0 selects nothing: such writes go nowhere.
class PortRouter final : public ParallelPortBits {
public:
    explicit PortRouter(PortRouterOptions options = {});
    ~PortRouter() override;

    void SetPortBit(int32_t port, int32_t bit) override { route(port).SetPortBit(port, bit); }
    void ClrPortBit(int32_t port, int32_t bit) override { route(port).ClrPortBit(port, bit); }
    void NotPortBit(int32_t port, int32_t bit) override { route(port).NotPortBit(port, bit); }

    // Which backend drives `address` (selecting it now if needed).
    PortBackendKind backendFor(int32_t address);
    // For the operator: "ppdev /dev/parport0", "direct I/O", "simulated" or "none".
    std::string backendName(int32_t address);

    SimulatedPort& simulated() { return simulated_; }

private:
    ParallelPortBits& route(int32_t port) {
        if (!selected_ || port != address_) select(port);
        return *active_;
    }
    void select(int32_t address);

    class NoPort;
    PortRouterOptions options_;
    int32_t address_ = 0;
    bool selected_ = false;
    PortBackendKind kind_ = PortBackendKind::None;
    std::unique_ptr<PpdevPort> ppdev_;
    std::unique_ptr<DirectIoPort> directIo_;
    SimulatedPort simulated_;
    std::unique_ptr<ParallelPortBits> none_;
    ParallelPortBits* active_ = nullptr;
};

const char* backendKindName(PortBackendKind kind);

}  // namespace vorlath
