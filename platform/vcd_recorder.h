// Records the 8 data lines of one port address as a VCD trace (GTKWave, PulseView).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/machine/monotonic_counter.h"
#include "platform/simulated_port.h"

namespace vorlath {

// Timestamps come from `clock` (the same clock the step delays spin on), in microseconds
// since construction. One wire per data bit, named by its DB-25 pin (pin2_D0 .. pin9_D7).
class VcdRecorder final : public PortObserver {
public:
    VcdRecorder(MonotonicCounter& clock, int32_t address, uint8_t initialValue = 0);

    void dataChanged(int32_t address, uint8_t value) override;
    void reserve(std::size_t changes) { changes_.reserve(changes); }

    // The run ends now. The trace then closes with this time, so a viewer's capture lasts
    // past the last change: without it sigrok and PulseView end at the last change and drop
    // it (the last step of a run would be missing). Without a call the trace ends at its
    // last change.
    void markEnd() { endUs_ = nowUs(); }

    void write(std::ostream& out) const;
    bool writeFile(const std::string& path) const;

private:
    struct Change {
        int64_t timeUs;
        uint8_t value;
    };
    int64_t nowUs() const;

    MonotonicCounter& clock_;
    int32_t address_;
    uint8_t initialValue_;
    int64_t startCount_;
    int64_t frequency_;
    std::vector<Change> changes_;
    int64_t endUs_ = -1;  // from markEnd; -1 before
};

}  // namespace vorlath
