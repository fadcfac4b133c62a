// The "暂停" tab of the machine settings window: pauses written in programs, the optional
// stop, and the safe height of a run from a chosen line.
#pragma once

#include "ui/settings/machine_settings_dialog.h"

class QCheckBox;
class QLineEdit;

namespace vorlath {

class PauseSettingsPage final : public MachineSettingsPage {
    Q_OBJECT
public:
    explicit PauseSettingsPage(QWidget* parent);

    QString title() const override;
    void showSettings(const PortSettings& settings) override;
    QString storeSettings(PortSettings& settings) const override;

private:
    QCheckBox* programPauses_ = nullptr;
    QCheckBox* optionalStop_ = nullptr;
    QLineEdit* clearance_ = nullptr;
};

MachineSettingsPage* makePauseSettingsPage(QWidget* parent);

}  // namespace vorlath
