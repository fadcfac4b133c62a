// The X/Y/Z position readouts: a model of numbers written per step, labels repainted per frame.
#pragma once

#include <QObject>
#include <array>
#include <string>

#include "core/machine/machine_state.h"
#include "core/machine/readout_model.h"

class QLabel;

namespace vorlath {

// The three labels (标签11, 标签12, 标签13) show the readout model's numbers with four
// decimals. setValue may run for every replayed step, so it only updates the model; a frame
// timer (about 60 Hz) formats changed values into the labels, and flush() does it at once
// (after a motion, for tests).
class ReadoutPanel final : public QObject {
    Q_OBJECT
public:
    ReadoutPanel(QLabel* x, QLabel* y, QLabel* z, QObject* parent = nullptr);

    void setValue(AxisId axis, double mm);
    // The value as shown (rounded to the four decimals of its text).
    double value(AxisId axis) const { return model_.value(axis); }
    const ReadoutModel& model() const { return model_; }
    // The text the label shows (or will show at the next frame).
    std::string text(AxisId axis) const;

    // Formats every changed value into its label now.
    void flush();

private:
    ReadoutModel model_;
    std::array<QLabel*, kAxisCount> labels_{};
    std::array<bool, kAxisCount> dirty_{};
};

}  // namespace vorlath
