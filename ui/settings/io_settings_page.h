// The "输入/输出" tab of the machine settings window: what each status pin is wired to, its
// invert, homing, the Z touch-off and the spindle/laser output pin.
#pragma once

#include "ui/settings/machine_settings_dialog.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace vorlath {

// Fields are named 输入N用途 / 输入N反相 (N = 10, 11, 12, 13, 15), 输出引脚, 回零搜索速度,
// 回零锁定速度, 回零退回, 回零顺序, 回零方向A / 原点偏移A / 最大行程A (A = X, Y, Z), 探针速度,
// 探针二次速度, 探针行程, 对刀块厚度, 探针抬起.
class IoSettingsPage final : public MachineSettingsPage {
    Q_OBJECT

public:
    explicit IoSettingsPage(QWidget* parent = nullptr);

    QString title() const override { return tr("输入/输出"); }
    void showSettings(const PortSettings& settings) override;
    QString storeSettings(PortSettings& settings) const override;

    // What is wrong with `io` on a machine wired as `settings`; empty when nothing.
    static QString problemWith(const PortSettings& settings);

private:
    QWidget* buildInputs();
    QWidget* buildHoming();
    QWidget* buildProbe();

    QComboBox* role_[kInputPinCount]{};
    QCheckBox* invert_[kInputPinCount]{};
    QComboBox* outputPin_ = nullptr;
    QSpinBox* searchSpeed_ = nullptr;
    QSpinBox* latchSpeed_ = nullptr;
    QDoubleSpinBox* backOff_ = nullptr;
    QLineEdit* order_ = nullptr;
    QComboBox* direction_[3]{};
    QDoubleSpinBox* offset_[3]{};
    QDoubleSpinBox* travel_[3]{};
    QSpinBox* probeSpeed_ = nullptr;
    QSpinBox* secondSpeed_ = nullptr;
    QDoubleSpinBox* probeTravel_ = nullptr;
    QDoubleSpinBox* plate_ = nullptr;
    QDoubleSpinBox* retract_ = nullptr;
};

}  // namespace vorlath
