// The input monitor: debounced inputs and the stop rules for E-stop and limits.
#include "core/switches/input_monitor.h"

#include "core/machine/machine.h"
#include "core/switches/output_pin.h"

namespace vorlath {

namespace {

constexpr int kZ = 2;

// A negative index, which is what the lookups return when no pin has the role, reads as not set,
// so an unassigned E-stop, limit or probe never counts as active.
bool bitOf(uint8_t mask, int i) { return i >= 0 && ((mask >> i) & 1u) != 0; }

// Packing of the published snapshot: bits 0-4 levels, 5-9 active inputs, 10 E-stop,
// 11-13 limits, 14-16 homes, 17 probe, 18-19 the last stop.
uint64_t pack(const InputSnapshot& s) {
    // The whole snapshot fits in the low 20 bits, so one atomic store publishes it; for example,
    // levels 0b00001 with input 0 active as E-stop packs to 1 | 1<<5 | 1<<10 = 0x421.
    uint64_t word = s.levels | (uint64_t{s.activeInputs} << 5);
    word |= uint64_t{s.eStop} << 10;
    for (int a = 0; a < 3; ++a) {
        word |= uint64_t{s.limit[a]} << (11 + a);
        word |= uint64_t{s.home[a]} << (14 + a);
    }
    word |= uint64_t{s.probe} << 17;
    word |= uint64_t{static_cast<uint8_t>(s.lastStop)} << 18;
    return word;
}

}  // namespace

// An input counts as raw-active only when it has a role. Its active bit is set at the first
// raw-active reading. It is cleared only after kReleaseReadings open readings in a row, so closed,
// open, open keeps it active and a third open clears it. The probe follows the raw reading both
// ways.
void InputMonitor::updateFrom(const IoSettings& io, uint8_t levels) {
    levels_ = levels;
    for (int i = 0; i < kInputPinCount; ++i) {
        const InputPinSettings& pin = io.inputs[i];
        // A pin with invert false is active while high; with invert true it is active while low.
        const bool raw = pin.role != InputRole::None && (bitOf(levels, i) != pin.invert);
        const uint8_t bit = static_cast<uint8_t>(1u << i);
        if (raw || pin.role == InputRole::Probe) {
            active_ = raw ? (active_ | bit) : (active_ & ~bit);
            openRun_[i] = 0;
        } else if ((active_ & bit) != 0 && ++openRun_[i] >= kReleaseReadings) {
            active_ &= static_cast<uint8_t>(~bit);
            openRun_[i] = 0;
        }
    }
}

// The checks run in order: E-stop, then the probe latch, then the limits. Without any assigned
// input the port is not read and every step passes.
bool InputMonitor::allowStep(Machine& machine, AxisId axis, int direction) {
    const IoSettings& io = machine.state.settings.io;
    if (!anyInputAssigned(io)) return true;
    // The state before this reading tells a limit that has just closed from one that was already
    // closed.
    const uint8_t before = active_;
    updateFrom(io, machine.port.ReadInputPins(machine.state.settings.portAddress));

    // The E-stop refuses every axis in every direction.
    if (bitOf(active_, inputWithRole(io, InputRole::EStop))) {
        stop(machine, InputStop::EStop);
        return false;
    }
    // Contact does not refuse the step. It latches Z's count at this reading, asks the ramp to
    // slow down, and disarms, so only the first contact is latched.
    if (probeArmed_ && bitOf(active_, inputWithRole(io, InputRole::Probe))) {
        probeArmed_ = false;
        probeLatched_ = true;
        latchedZ_ = machine.state.position[2];
        machine.ramp.slowToStop.store(true);
    }
    const int a = static_cast<int>(axis);
    bool refuse = false;
    for (int b = 0; b < 3; ++b) {
        const int limit = limitInputOf(io, b);
        // The axis being homed is skipped while its limit is closed. An open limit forgets its
        // remembered direction.
        if (!bitOf(active_, limit) || b == searchAxis_) {
            if (!bitOf(active_, limit)) limitToward_[b] = 0;
            continue;
        }
        // A newly closed limit stops whichever axis is stepping. The direction is remembered only
        // when that axis is the limit's own, so a limit that closed while another axis moved has
        // no remembered direction.
        if (!bitOf(before, limit)) {
            // Closed since the last reading: whatever moves stops.
            if (b == a) limitToward_[b] = static_cast<int8_t>(direction);
            refuse = true;
        } else if (b == a) {
            int toward = limitToward_[b];
            if (toward == 0 && homeInputOf(io, b) == limit) toward = io.homing.towardSwitch[b];
            if (toward != 0 && direction == toward) refuse = true;
        }
    }
    if (refuse) {
        stop(machine, InputStop::Limit);
        return false;
    }
    // Only a change in the debounced state is published here; a change in raw levels alone is not.
    if (active_ != before) publish(io);
    return true;
}

bool InputMonitor::poll(Machine& machine) {
    const bool changed = poll(machine.port, machine.state.settings);
    // This relies on the snapshot just published by the other overload.
    if (snapshot().eStop && machine.state.outputOn) switchOutputOff(machine);
    return changed;
}

bool InputMonitor::poll(ParallelPortBits& port, const PortSettings& settings) {
    const IoSettings& io = settings.io;
    const uint8_t levelsBefore = levels_;
    const uint8_t before = active_;
    if (anyInputAssigned(io)) {
        updateFrom(io, port.ReadInputPins(settings.portAddress));
    } else {
        // With no inputs assigned, the state is cleared so that the snapshot shows nothing active.
        levels_ = 0;
        active_ = 0;
    }
    const bool changed = levels_ != levelsBefore || active_ != before;
    if (changed) publish(io);
    return changed;
}

// The pin is read fresh on every call, with no debounce and without regard to its role.
bool InputMonitor::readInput(Machine& machine, int index) {
    const InputPinSettings& pin = machine.state.settings.io.inputs[index];
    const uint8_t levels = machine.port.ReadInputPins(machine.state.settings.portAddress);
    return bitOf(levels, index) != pin.invert;
}

void InputMonitor::positionFound() { positionUnknown_.store(false); }

void InputMonitor::armProbe() {
    probeArmed_ = true;
    probeLatched_ = false;
    latchedZ_ = 0;
}

// Only a limit stop marks the position unknown; an E-stop keeps it. Publishing makes lastStop
// visible to the window.
void InputMonitor::stop(Machine& machine, InputStop cause) {
    const IoSettings& io = machine.state.settings.io;
    machine.flags.abortRequested.store(true);
    jobStop_ = cause;
    lastStop_ = cause;
    if (cause == InputStop::Limit) positionUnknown_.store(true);
    switchOutputOff(machine);
    publish(io);
}

void InputMonitor::publish(const IoSettings& io) {
    // What each active input means needs the settings, which belong to the motion thread:
    // the meanings are worked out here and published with the levels in one word.
    InputSnapshot s;
    s.levels = levels_;
    s.activeInputs = active_;
    s.eStop = bitOf(active_, inputWithRole(io, InputRole::EStop));
    for (int a = 0; a < 3; ++a) {
        s.limit[a] = bitOf(active_, limitInputOf(io, a));
        s.home[a] = bitOf(active_, homeInputOf(io, a));
    }
    s.probe = bitOf(active_, inputWithRole(io, InputRole::Probe));
    s.lastStop = lastStop_;
    published_.store(pack(s), std::memory_order_release);
}

// positionUnknown and outputOn are separate atomic loads, not part of the packed word, so they are
// not read at the same instant as the rest.
InputSnapshot InputMonitor::snapshot() const {
    const uint64_t word = published_.load(std::memory_order_acquire);
    InputSnapshot s;
    s.levels = static_cast<uint8_t>(word & 0x1F);
    s.activeInputs = static_cast<uint8_t>((word >> 5) & 0x1F);
    s.eStop = ((word >> 10) & 1) != 0;
    for (int a = 0; a < 3; ++a) {
        s.limit[a] = ((word >> (11 + a)) & 1) != 0;
        s.home[a] = ((word >> (14 + a)) & 1) != 0;
    }
    s.probe = ((word >> 17) & 1) != 0;
    s.lastStop = static_cast<InputStop>((word >> 18) & 3);
    s.positionUnknown = positionUnknown_.load();
    s.outputOn = outputOn_.load();
    return s;
}

}  // namespace vorlath
