// The X/Y/Z position readouts: a text model written per step, labels repainted per frame.
#pragma once

#include <QObject>
#include <array>
#include <string_view>

#include "core/machine_state.h"
#include "core/millimetre_text.h"

class QLabel;

namespace vorlath {

// The readout texts are the truth (return to origin reads them back); the three labels
// (标签11, 标签12, 标签13) only show them. setText runs inside every step, so it copies into
// fixed buffers and never touches a widget; a frame timer (about 60 Hz) pushes changed texts
// into the labels, and flush() does it at once (after a motion, for tests).
class ReadoutPanel final : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kCapacity = kMillimetreTextCapacity;

    ReadoutPanel(QLabel* x, QLabel* y, QLabel* z, QObject* parent = nullptr);

    // No allocation; texts longer than kCapacity are cut.
    void setText(AxisId axis, std::string_view text);
    std::string_view text(AxisId axis) const;

    // Copies every changed text into its label now.
    void flush();

private:
    struct Slot {
        QLabel* label = nullptr;
        std::array<char, kCapacity> text{};
        std::size_t length = 0;
        bool dirty = false;
    };
    std::array<Slot, kAxisCount> slots_;
};

}  // namespace vorlath
