// Chooses the backend that drives the port address: ppdev, then direct I/O, then simulated.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/machine/port_bits.h"
#include "platform/direct_io_port.h"
#include "platform/ppdev_port.h"
#include "platform/simulated_port.h"

namespace vorlath {

enum class PortBackendKind { None, Ppdev, DirectIo, Simulated };

struct PortRouterOptions {
    std::string procRoot = "/proc";  // where sys/dev/parport lives
    std::string devRoot = "/dev";    // where parportN lives
    bool tryHardware = true;         // false: always simulated (tests, dry runs)
    // The system calls of the hardware backends; null: the real ones. Must outlive the router.
    PpdevSyscalls* ppdevSyscalls = nullptr;
    PortIoSyscalls* portIoSyscalls = nullptr;
};

// What drives which address, as last selected; for the operator's status bar.
struct PublishedPortBackend {
    int32_t address = 0;
    PortBackendKind kind = PortBackendKind::None;
    std::string name = "none";  // ShadowedPortBits::name() of the backend
    bool operator==(const PublishedPortBackend&) const = default;
};

// Selection claims the device and happens in claim() when the settings load, or failing that
// when an address is first written, and again whenever the address changes. Address 0
// selects nothing: such writes go nowhere.
//
// Threads: everything but publishedBackend() belongs to the thread that writes the port
// (ioperm is granted per thread, and the backends are not thread-safe).
// publishedBackend() may be called from any thread.
class PortRouter final : public ParallelPortBits {
public:
    explicit PortRouter(PortRouterOptions options = {});
    ~PortRouter() override;

    void SetPortBit(int32_t port, int32_t bit) override { route(port).SetPortBit(port, bit); }
    void ClrPortBit(int32_t port, int32_t bit) override { route(port).ClrPortBit(port, bit); }
    void NotPortBit(int32_t port, int32_t bit) override { route(port).NotPortBit(port, bit); }
    uint8_t ReadInputPins(int32_t port) override { return route(port).ReadInputPins(port); }

    // Selects and claims the backend for `address` now, so the step loop never has to:
    // ppdev, then direct I/O, then simulated; 0 selects none. The address already selected
    // keeps its backend (and its claim). Returns the kind selected.
    PortBackendKind claim(int32_t address);

    // Any thread: the backend last selected. Before any selection: address 0, "none".
    PublishedPortBackend publishedBackend() const;

    // Writing thread: which backend drives `address` (selecting it now if needed).
    PortBackendKind backendFor(int32_t address);
    // Writing thread: "ppdev /dev/parport0", "direct I/O", "simulated" or "none" for
    // `address` (selecting it now if needed).
    std::string backendName(int32_t address);

    SimulatedPort& simulated() { return simulated_; }

private:
    ShadowedPortBits& route(int32_t port) {
        if (!selected_ || port != address_) select(port);
        return *active_;
    }
    void select(int32_t address);
    void activate(PortBackendKind kind, ShadowedPortBits& backend);
    bool tryPpdev(int32_t address);
    bool tryDirectIo(int32_t address);

    class NoPort;
    PortRouterOptions options_;
    int32_t address_ = 0;
    bool selected_ = false;
    PortBackendKind kind_ = PortBackendKind::None;
    std::unique_ptr<PpdevPort> ppdev_;
    std::unique_ptr<DirectIoPort> directIo_;
    SimulatedPort simulated_;
    std::unique_ptr<ShadowedPortBits> none_;
    ShadowedPortBits* active_ = nullptr;

    mutable std::mutex publishedMutex_;  // guards published_ only
    PublishedPortBackend published_;
};

}  // namespace vorlath
