// ReadoutPanel: the readout model, formatted into its labels by a frame timer.
#include "ui/main_window/readout_panel.h"

#include <QLabel>

#include "core/millimetre_text.h"
#include "ui/main_window/frame_clock.h"

namespace vorlath {

// Keeps the X/Y/Z numbers in a ReadoutModel and repaints the labels only on the shared FrameClock
// tick. setValue marks an axis dirty only when the model reports a change; flush formats each
// dirty axis into a stack buffer and sets its label, clearing the flag even for an axis whose
// label is null.
ReadoutPanel::ReadoutPanel(QLabel* x, QLabel* y, QLabel* z, QObject* parent)
    : QObject(parent), labels_{x, y, z} {
    connect(&FrameClock::shared(), &FrameClock::tick, this, &ReadoutPanel::flush);
}

void ReadoutPanel::setValue(AxisId axis, double mm) {
    if (model_.set(axis, mm)) dirty_[index(axis)] = true;
}

std::string ReadoutPanel::text(AxisId axis) const { return formatMillimetres(value(axis)); }

void ReadoutPanel::flush() {
    for (int a = 0; a < kAxisCount; ++a) {
        if (!dirty_[a]) continue;
        dirty_[a] = false;
        if (labels_[a] == nullptr) continue;
        char buffer[kMillimetreTextCapacity];
        const std::string_view shown = formatMillimetres(model_.value(AxisId(a)), buffer);
        labels_[a]->setText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
    }
}

}  // namespace vorlath
