// Counts rising edges of each data bit of one port address: the steps a driver would see.
#pragma once

#include <array>
#include <cstdint>

#include "platform/simulated_port.h"

namespace vorlath {

// Observes a SimulatedPort (which reports only real changes of a register) and passes
// every change on to `next` (the VCD recorder, or nothing).
class StepEdgeCounter final : public PortObserver {
public:
    StepEdgeCounter(int32_t address, PortObserver* next) : address_(address), next_(next) {}

    void dataChanged(int32_t address, uint8_t value) override;

    // Rising edges of data bit `bit` (0..7); 0 for any other bit number.
    int64_t risingEdges(int32_t bit) const;

private:
    int32_t address_;
    PortObserver* next_;
    uint8_t level_ = 0;  // the register starts all low
    std::array<int64_t, 8> rising_{};
};

}  // namespace vorlath
