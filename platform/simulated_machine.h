// A machine behind the simulated port: it counts the step pulses of each axis from the
// configured pins and directions, and shows its switches, a probe plate and an E-stop in the
// status register, so homing, limits and probing can be tried without hardware.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "core/machine/machine_state.h"
#include "platform/simulated_port.h"

namespace vorlath {

// Where things are, in millimetres of machine travel (position 0 is where the tool stands
// at power-on plus `startMm`).
struct SimulatedMachineLayout {
    double startMm[kAxisCount]{};  // the tool's position at power-on
    // The ends of travel: a limit switch is closed at or beyond either end; a home switch
    // only at the end homing looks for it (HomingSettings::towardSwitch).
    double minMm[kAxisCount] = {-std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    double maxMm[kAxisCount] = {std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::infinity()};
    // The probe touches the plate at or below this Z; none when not finite.
    double plateZMm = -std::numeric_limits<double>::infinity();
    bool eStopPressed = false;
};

// Reads a machine file: "key = value" lines, '#' starts a comment. Keys: x_start, x_min,
// x_max (and y_, z_), z_plate, estop (0 or 1). The text of the first bad line otherwise.
std::variant<SimulatedMachineLayout, std::string> parseSimulatedMachine(std::string_view text);
std::variant<SimulatedMachineLayout, std::string> loadSimulatedMachine(const std::string& path);

// Threads: attach, setSettings, dataChanged and status belong to the thread that writes the
// port; pressEStop and the readings may come from any thread.
class SimulatedMachine final : public PortObserver, public PortStatusSource {
public:
    explicit SimulatedMachine(const SimulatedMachineLayout& layout) : layout_(layout) {}

    // Observes `port` (passing every change on to its previous observer) and feeds its status.
    void attach(SimulatedPort& port);
    // The wiring in force: which pins step which axis, what each input means.
    void setSettings(const PortSettings& settings) { settings_ = settings; }

    void pressEStop(bool pressed) { eStop_.store(pressed); }
    // The axis's position in mm, from the steps counted.
    double positionMm(AxisId axis) const;
    int64_t steps(AxisId axis) const { return steps_[index(axis)].load(); }
    // The output pin's level in the last data byte.
    bool outputOn() const { return outputOn_.load(); }

    void dataChanged(int32_t address, uint8_t value) override;
    uint8_t status(int32_t address) override;

private:
    bool inputActive(InputRole role) const;
    bool atEnd(int axis, int side) const;  // side -1: min, +1: max

    SimulatedMachineLayout layout_;
    PortSettings settings_{};
    PortObserver* next_ = nullptr;
    uint8_t last_ = 0;
    std::atomic<int64_t> steps_[kAxisCount]{};
    std::atomic<bool> eStop_{false};
    std::atomic<bool> outputOn_{false};
};

}  // namespace vorlath
