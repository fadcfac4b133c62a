// ReadoutPanel: fixed text buffers per axis, pushed into their labels by a frame timer.
#include "ui/readout_panel.h"

#include <QLabel>
#include <algorithm>
#include <cstring>

#include "ui/frame_clock.h"

namespace vorlath {

// Each label may be null. The connection to the shared frame clock makes flush run on every tick,
// so a text changed many times between two ticks repaints its label only once.
ReadoutPanel::ReadoutPanel(QLabel* x, QLabel* y, QLabel* z, QObject* parent) : QObject(parent) {
    slots_[index(AxisId::X)].label = x;
    slots_[index(AxisId::Y)].label = y;
    slots_[index(AxisId::Z)].label = z;
    connect(&FrameClock::shared(), &FrameClock::tick, this, &ReadoutPanel::flush);
}

void ReadoutPanel::setText(AxisId axis, std::string_view text) {
    Slot& slot = slots_[index(axis)];
    // Texts longer than kCapacity keep only their first kCapacity bytes. The length compared below
    // is that cut length.
    const std::size_t length = std::min(text.size(), kCapacity);
    // A text equal to the stored one leaves the dirty flag as it was, so a step that writes the
    // same position costs no repaint.
    if (length == slot.length && std::memcmp(slot.text.data(), text.data(), length) == 0) return;
    std::memcpy(slot.text.data(), text.data(), length);
    slot.length = length;
    slot.dirty = true;
}

std::string_view ReadoutPanel::text(AxisId axis) const {
    const Slot& slot = slots_[index(axis)];
    return {slot.text.data(), slot.length};
}

void ReadoutPanel::flush() {
    for (Slot& slot : slots_) {
        if (!slot.dirty) continue;
        // The flag is cleared before the null check, so a slot without a label does not stay dirty
        // for ever.
        slot.dirty = false;
        if (slot.label != nullptr) {
            slot.label->setText(
                QString::fromUtf8(slot.text.data(), static_cast<qsizetype>(slot.length)));
        }
    }
}

}  // namespace vorlath
