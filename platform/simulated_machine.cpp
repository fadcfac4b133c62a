// The simulated machine: step edges in, switch levels out.
#include "platform/simulated_machine.h"

#include <cmath>

#include "core/machine/step_output.h"
#include "core/numbers.h"
#include "platform/whole_file.h"

namespace vorlath {

namespace {

// Strips spaces and tabs from both ends, and also a trailing '\r', so a file with CRLF line ends
// parses like one with LF.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Returns false for any key it does not know, which makes the parser reject the line. For "y_max",
// key[0] 'y' is found at index 1 in "xyz" and the field after the underscore is "max", so maxMm[1]
// is set.
bool setField(SimulatedMachineLayout& layout, std::string_view key, double value) {
    if (key == "estop") {
        layout.eStopPressed = value != 0.0;
        return true;
    }
    if (key == "z_plate") {
        layout.plateZMm = value;
        return true;
    }
    if (key.size() < 3 || key[1] != '_') return false;
    const std::size_t axis = std::string_view("xyz").find(key[0]);
    if (axis == std::string_view::npos) return false;
    const std::string_view field = key.substr(2);
    if (field == "start")
        layout.startMm[axis] = value;
    else if (field == "min")
        layout.minMm[axis] = value;
    else if (field == "max")
        layout.maxMm[axis] = value;
    else
        return false;
    return true;
}

}  // namespace

// Lines are counted from 1, blank and comment lines included, so the number in an error matches
// the line in the file. A key given twice keeps its last value.
std::variant<SimulatedMachineLayout, std::string> parseSimulatedMachine(std::string_view text) {
    SimulatedMachineLayout layout;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a further newline, find gives npos, substr takes the rest as the last line, and
        // text becomes empty so the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // The comment is cut off before trimming, so "x_min = -5 # left end" leaves "x_min = -5".
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : trim(line.substr(equals + 1));
        // The error quotes the trimmed line without its comment.
        if (!beginsWithNumber(value) || !setField(layout, key, toNumber(value))) {
            return "machine file line " + std::to_string(lineNumber) + ": " + std::string(line);
        }
    }
    return layout;
}

std::variant<SimulatedMachineLayout, std::string> loadSimulatedMachine(const std::string& path) {
    std::string bytes;
    // The limit of 1 << 20 bytes is passed to readWholeFile; a failed read gives a message naming
    // the path.
    if (!readWholeFile(path, bytes, 1 << 20)) return "cannot read machine file " + path;
    return parseSimulatedMachine(bytes);
}

void SimulatedMachine::attach(SimulatedPort& port) {
    // The previous observer is read before setObserver replaces it, so dataChanged can pass every
    // change on to it.
    next_ = port.observer();
    port.setObserver(this);
    port.setStatusSource(this);
}

double SimulatedMachine::positionMm(AxisId axis) const {
    const int a = index(axis);
    const int32_t pulses = settings_.axis[a].pulsesPerMm;
    // Example: 400 counted steps at 200 pulses per mm from a start of 10 give 12 mm. With zero or
    // negative pulses the axis stays at its start.
    const double travel = pulses > 0 ? static_cast<double>(steps_[a].load()) / pulses : 0.0;
    return layout_.startMm[a] + travel;
}

// A rising edge of an axis's step line is a step, in the direction its direction line shows.
void SimulatedMachine::dataChanged(int32_t address, uint8_t value) {
    if (address == settings_.portAddress) {
        for (int a = 0; a < kAxisCount; ++a) {
            const AxisSettings& wiring = settings_.axis[a];
            const int32_t stepBit = bitOfPin(wiring.stepPin);
            const int32_t dirBit = bitOfPin(wiring.dirPin);
            // An axis whose step or direction pin is not one of data bits 0..7 counts no steps.
            if (stepBit < 0 || stepBit > 7 || dirBit < 0 || dirBit > 7) continue;
            // Example: last_ 0x00 and value 0x01 with stepBit 0 is a rise; 0x01 again is not.
            const bool rose = ((value >> stepBit) & 1) != 0 && ((last_ >> stepBit) & 1) == 0;
            if (!rose) continue;
            const bool level = ((value >> dirBit) & 1) != 0;
            const bool positive =
                level == directionLevel(static_cast<AxisId>(a), +1, wiring.invert);
            steps_[a].fetch_add(positive ? 1 : -1);
        }
        const int32_t output = settings_.io.outputPin;
        if (isOutputPin(output)) outputOn_.store(((value >> bitOfPin(output)) & 1) != 0);
        // last_ changes only after every axis has been checked, so all axes compare against the
        // same previous byte.
        last_ = value;
    }
    // Changes at other addresses are not counted but are still passed on.
    if (next_ != nullptr) next_->dataChanged(address, value);
}

bool SimulatedMachine::atEnd(int axis, int side) const {
    const double at = positionMm(static_cast<AxisId>(axis));
    // Compared a hundredth of a step inside, so a position that lands on the end by rounding
    // of the step count closes the switch.
    const int32_t pulses = settings_.axis[axis].pulsesPerMm;
    // Example: at 100 pulses per mm the slack is 0.0001 mm.
    const double slack = pulses > 0 ? 0.01 / pulses : 0.0;
    return side < 0 ? at <= layout_.minMm[axis] + slack : at >= layout_.maxMm[axis] - slack;
}

bool SimulatedMachine::inputActive(InputRole role) const {
    const int r = static_cast<int>(role);
    if (role == InputRole::EStop) return eStop_.load() || layout_.eStopPressed;
    if (role == InputRole::Probe) {
        // The default plate at minus infinity is not finite, so the probe never touches. The same
        // hundredth-of-a-step slack as atEnd applies on Z.
        return std::isfinite(layout_.plateZMm) &&
               positionMm(AxisId::Z) <=
                   layout_.plateZMm + (settings_.axis[2].pulsesPerMm > 0
                                           ? 0.01 / settings_.axis[2].pulsesPerMm
                                           : 0.0);
    }
    if (r >= static_cast<int>(InputRole::LimitX) && r <= static_cast<int>(InputRole::LimitZ)) {
        // The limit roles run LimitX to LimitZ in the enum, so the offset from LimitX is the axis
        // index.
        const int a = r - static_cast<int>(InputRole::LimitX);
        return atEnd(a, -1) || atEnd(a, +1);
    }
    if (r >= static_cast<int>(InputRole::HomeX) && r <= static_cast<int>(InputRole::HomeZ)) {
        const int a = r - static_cast<int>(InputRole::HomeX);
        return atEnd(a, settings_.io.homing.towardSwitch[a]);
    }
    if (r >= static_cast<int>(InputRole::HomeLimitX)) {
        const int a = r - static_cast<int>(InputRole::HomeLimitX);
        return atEnd(a, -1) || atEnd(a, +1);
    }
    return false;
}

// Each assigned input shows its pin high while active, or low when the pin is inverted
// (a normally-closed switch opens when it trips); unassigned pins read low.
uint8_t SimulatedMachine::status(int32_t address) {
    // Bit i of levels is input pin i. An inverted pin reads high while its input is not active.
    uint8_t levels = 0;
    if (address == settings_.portAddress) {
        for (int i = 0; i < kInputPinCount; ++i) {
            const InputPinSettings& pin = settings_.io.inputs[i];
            if (pin.role == InputRole::None) continue;
            if (inputActive(pin.role) != pin.invert) levels |= static_cast<uint8_t>(1u << i);
        }
    }
    return statusFromInputLevels(levels);
}

}  // namespace vorlath
