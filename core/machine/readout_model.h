// The X/Y/Z position readouts as numbers, each held as its four-decimal text shows it.
#pragma once

#include <array>

#include "core/machine/machine_state.h"
#include "core/millimetre_text.h"

namespace vorlath {

// What the readouts show, as numbers: return to origin reads them, the window formats them
// when it repaints. Each value is stored rounded as its text shows it (readoutValue), so
// reading it gives exactly what parsing the shown text gives.
class ReadoutModel {
public:
    // Stores `mm` as shown; true when the shown value changed (or none was shown yet).
    bool set(AxisId axis, double mm) {
        const double shown = readoutValue(mm);
        Slot& slot = slots_[index(axis)];
        if (slot.known && slot.valueMm == shown) return false;
        slot.valueMm = shown;
        slot.known = true;
        return true;
    }
    double value(AxisId axis) const { return slots_[index(axis)].valueMm; }
    std::array<double, kAxisCount> values() const {
        return {slots_[0].valueMm, slots_[1].valueMm, slots_[2].valueMm};
    }

private:
    struct Slot {
        double valueMm = 0.0;
        bool known = false;
    };
    std::array<Slot, kAxisCount> slots_{};
};

}  // namespace vorlath
