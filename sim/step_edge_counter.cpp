// StepEdgeCounter: rising edges of each data bit, counted from the register's changes.
#include "sim/step_edge_counter.h"

namespace vorlath {

void StepEdgeCounter::dataChanged(int32_t address, uint8_t value) {
    if (address == address_) {
        const unsigned risen = value & ~level_ & 0xFFu;
        for (int bit = 0; bit < 8; ++bit) {
            if ((risen >> bit) & 1u) ++rising_[static_cast<std::size_t>(bit)];
        }
        level_ = value;
    }
    if (next_ != nullptr) next_->dataChanged(address, value);
}

int64_t StepEdgeCounter::risingEdges(int32_t bit) const {
    if (bit < 0 || bit > 7) return 0;
    return rising_[static_cast<std::size_t>(bit)];
}

}  // namespace vorlath
