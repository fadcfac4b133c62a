// The "加减速" tab of the machine settings window: per axis an acceleration and a start
// speed, with what they mean for the machine's fastest move beside them.
#pragma once

#include <QString>
#include <array>

#include "ui/settings/machine_settings_dialog.h"

class QLabel;
class QLineEdit;

namespace vorlath {

class RampSettingsPage final : public MachineSettingsPage {
    Q_OBJECT

public:
    explicit RampSettingsPage(QWidget* parent);

    QString title() const override;
    void showSettings(const PortSettings& settings) override;
    QString storeSettings(PortSettings& settings) const override;

    QLineEdit* accelField(int axis) const { return accel_[std::size_t(axis)]; }
    QLineEdit* startField(int axis) const { return start_[std::size_t(axis)]; }
    QLabel* hint(int axis) const { return hints_[std::size_t(axis)]; }

    // "0 → 3000 mm/分钟：约 0.10 s，2.5 mm": from the start speed to `topMmPerMin` at the
    // acceleration; empty when the acceleration is not positive (no ramp).
    static QString rampHint(double startMmPerMin, double topMmPerMin, double accelMmPerS2);

private:
    void refresh();
    // The field's value; false when it is not a whole number within 0..`limit` (empty is 0).
    static bool valueOf(const QLineEdit* field, int32_t limit, int32_t& value);

    std::array<QLineEdit*, 3> accel_{};
    std::array<QLineEdit*, 3> start_{};
    std::array<QLabel*, 3> hints_{};
    PortSettings shown_{};  // the rest of the settings, for the hints' top speed
};

}  // namespace vorlath
