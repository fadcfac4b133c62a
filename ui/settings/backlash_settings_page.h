// The "反向间隙" tab of the machine settings window: the play of each axis's screw and nut,
// taken up at every reversal, with how to measure it.
#pragma once

#include <array>

#include "ui/settings/machine_settings_dialog.h"

class QLineEdit;

namespace vorlath {

class BacklashSettingsPage final : public MachineSettingsPage {
    Q_OBJECT
public:
    explicit BacklashSettingsPage(QWidget* parent);

    QString title() const override;
    void showSettings(const PortSettings& settings) override;
    QString storeSettings(PortSettings& settings) const override;

    QLineEdit* field(int axis) const { return fields_[static_cast<std::size_t>(axis)]; }

private:
    std::array<QLineEdit*, 3> fields_{};
};

MachineSettingsPage* makeBacklashSettingsPage(QWidget* parent);

}  // namespace vorlath
