// The inputs and output tab: one row per status pin, then homing, the probe and the output.
#include "ui/settings/io_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/port_test/port_test_window.h"

namespace vorlath {

namespace {

// The upper bound of every speed box. The lower bound is 0 so the special value of the second
// probe speed can show; problemWith refuses 0 for the speeds that are required.
constexpr int kMaxSpeed = 100000;  // mm/min: far beyond any engraver
// The upper bound of every millimetre box. The lower bound is the `min` given to mmBox: 0 for
// distances and -kMaxMm for the home offsets.
constexpr double kMaxMm = 10000.0;

// Created without a parent; adding it to a layout whose widget exists reparents it, and that
// parent then owns it.
QSpinBox* speedBox(const char* name) {
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromUtf8(name));
    box->setRange(0, kMaxSpeed);
    box->setSuffix(QStringLiteral(" mm/min"));
    return box;
}

QDoubleSpinBox* mmBox(const char* name, double min) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QString::fromUtf8(name));
    box->setRange(min, kMaxMm);
    // Three decimals give a resolution of 0.001 mm.
    box->setDecimals(3);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// Maps an axis index from 0 to 2 to its letter, e.g. 1 gives "Y".
QString axisText(int a) { return QString(QLatin1Char("XYZ"[a])); }

}  // namespace

IoSettingsPage::IoSettingsPage(QWidget* parent) : MachineSettingsPage(parent) {
    setObjectName(QStringLiteral("输入/输出"));
    // Inputs on the left, with homing stacked over the probe on the right.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildInputs());
    auto* right = new QVBoxLayout;
    right->addWidget(buildHoming());
    right->addWidget(buildProbe());
    layout->addLayout(right);
}

QWidget* IoSettingsPage::buildInputs() {
    auto* group = new QGroupBox(tr("输入引脚"));
    auto* grid = new QGridLayout(group);
    // One grid row per entry of kInputPins: a caption, a role combo and an invert box. Each role
    // combo lists its items in InputRole order from 0, so a combo index equals the enum value;
    // showSettings and storeSettings cast between the two on that basis.
    for (int i = 0; i < kInputPinCount; ++i) {
        const QString pin = QString::number(kInputPins[i]);
        grid->addWidget(new QLabel(tr("引脚 %1").arg(pin)), i, 0);
        role_[i] = new QComboBox;
        role_[i]->setObjectName(QStringLiteral("输入%1用途").arg(pin));
        for (int r = 0; r < kInputRoleCount; ++r) {
            role_[i]->addItem(PortTestWindow::inputRoleText(static_cast<InputRole>(r)));
        }
        invert_[i] = new QCheckBox(tr("反相"));
        invert_[i]->setObjectName(QStringLiteral("输入%1反相").arg(pin));
        grid->addWidget(role_[i], i, 1);
        grid->addWidget(invert_[i], i, 2);
    }
    // The output pin row sits directly under the last input row, and the note under that spans all
    // three columns.
    grid->addWidget(new QLabel(tr("主轴/激光输出")), kInputPinCount, 0);
    outputPin_ = new QComboBox;
    outputPin_->setObjectName(QStringLiteral("输出引脚"));
    // Each item carries its pin number as data, with 0 for none. showSettings finds the item by
    // data and storeSettings reads the data, so the item order does not matter.
    outputPin_->addItem(tr("无"), 0);
    for (int pin = 2; pin <= 9; ++pin) outputPin_->addItem(tr("引脚 %1").arg(pin), pin);
    grid->addWidget(outputPin_, kInputPinCount, 1, 1, 2);
    auto* note = new QLabel(tr("不反相：引脚为高电平时有效。\n同一开关可作一个轴的原点和限位。"));
    note->setWordWrap(true);
    grid->addWidget(note, kInputPinCount + 1, 0, 1, 3);
    // The stretch row under the note keeps the rows packed at the top of the group.
    grid->setRowStretch(kInputPinCount + 2, 1);
    return group;
}

QWidget* IoSettingsPage::buildHoming() {
    auto* group = new QGroupBox(tr("回零"));
    auto* form = new QGridLayout(group);
    searchSpeed_ = speedBox("回零搜索速度");
    latchSpeed_ = speedBox("回零锁定速度");
    backOff_ = mmBox("回零退回", 0.0);
    order_ = new QLineEdit;
    order_->setObjectName(QStringLiteral("回零顺序"));
    // At most three letters, one per axis. storeSettings copies no more than three either.
    order_->setMaxLength(3);
    form->addWidget(new QLabel(tr("搜索速度")), 0, 0);
    form->addWidget(searchSpeed_, 0, 1, 1, 2);
    form->addWidget(new QLabel(tr("锁定速度")), 1, 0);
    form->addWidget(latchSpeed_, 1, 1, 1, 2);
    form->addWidget(new QLabel(tr("退回距离")), 2, 0);
    form->addWidget(backOff_, 2, 1, 1, 2);
    form->addWidget(new QLabel(tr("顺序")), 3, 0);
    form->addWidget(order_, 3, 1, 1, 2);
    form->addWidget(new QLabel(tr("轴")), 4, 0);
    form->addWidget(new QLabel(tr("方向")), 4, 1);
    form->addWidget(new QLabel(tr("原点偏移")), 4, 2);
    form->addWidget(new QLabel(tr("最大行程")), 4, 3);
    // Rows 5 to 7 hold X, Y and Z under the headers on row 4.
    for (int a = 0; a < 3; ++a) {
        direction_[a] = new QComboBox;
        direction_[a]->setObjectName(QStringLiteral("回零方向") + axisText(a));
        // The item data, -1 or 1, is the direction sign that storeSettings writes into
        // towardSwitch.
        direction_[a]->addItem(tr("负向"), -1);
        direction_[a]->addItem(tr("正向"), 1);
        // Created with an empty name because the name needs the axis letter; it is set on the next
        // line.
        offset_[a] = mmBox("", -kMaxMm);
        offset_[a]->setObjectName(QStringLiteral("原点偏移") + axisText(a));
        travel_[a] = mmBox("", 0.0);
        travel_[a]->setObjectName(QStringLiteral("最大行程") + axisText(a));
        form->addWidget(new QLabel(axisText(a)), 5 + a, 0);
        form->addWidget(direction_[a], 5 + a, 1);
        form->addWidget(offset_[a], 5 + a, 2);
        form->addWidget(travel_[a], 5 + a, 3);
    }
    return group;
}

QWidget* IoSettingsPage::buildProbe() {
    auto* group = new QGroupBox(tr("对刀"));
    auto* form = new QFormLayout(group);
    probeSpeed_ = speedBox("探针速度");
    secondSpeed_ = speedBox("探针二次速度");
    // The text shows in place of the minimum, 0, which stands for no second probe pass.
    secondSpeed_->setSpecialValueText(tr("不二次探测"));
    probeTravel_ = mmBox("探针行程", 0.0);
    plate_ = mmBox("对刀块厚度", 0.0);
    retract_ = mmBox("探针抬起", 0.0);
    form->addRow(tr("探测速度"), probeSpeed_);
    form->addRow(tr("二次探测速度"), secondSpeed_);
    form->addRow(tr("最大探测行程"), probeTravel_);
    form->addRow(tr("对刀块厚度"), plate_);
    form->addRow(tr("抬起距离"), retract_);
    return group;
}

void IoSettingsPage::showSettings(const PortSettings& settings) {
    const IoSettings& io = settings.io;
    for (int i = 0; i < kInputPinCount; ++i) {
        role_[i]->setCurrentIndex(static_cast<int>(io.inputs[i].role));
        invert_[i]->setChecked(io.inputs[i].invert);
    }
    // findData gives -1 for a pin that is not in the list. Taking the maximum with 0 shows such a
    // pin as "无".
    outputPin_->setCurrentIndex(std::max(0, outputPin_->findData(io.outputPin)));
    searchSpeed_->setValue(io.homing.searchMmPerMin);
    latchSpeed_->setValue(io.homing.latchMmPerMin);
    backOff_->setValue(io.homing.backOffMm);
    order_->setText(QString::fromLatin1(io.homing.order));
    for (int a = 0; a < 3; ++a) {
        // Any positive sign selects "正向" (index 1). Zero or a negative sign selects "负向".
        direction_[a]->setCurrentIndex(io.homing.towardSwitch[a] > 0 ? 1 : 0);
        offset_[a]->setValue(io.homing.homeOffsetMm[a]);
        travel_[a]->setValue(io.homing.maxTravelMm[a]);
    }
    probeSpeed_->setValue(io.probe.probeMmPerMin);
    secondSpeed_->setValue(io.probe.secondMmPerMin);
    probeTravel_->setValue(io.probe.travelMm);
    plate_->setValue(io.probe.plateThicknessMm);
    retract_->setValue(io.probe.retractMm);
}

QString IoSettingsPage::storeSettings(PortSettings& settings) const {
    // Fields are written into a copy and checked as a whole. Rejected values leave `settings`
    // untouched.
    PortSettings edited = settings;
    IoSettings& io = edited.io;
    for (int i = 0; i < kInputPinCount; ++i) {
        io.inputs[i].role = static_cast<InputRole>(role_[i]->currentIndex());
        io.inputs[i].invert = invert_[i]->isChecked();
    }
    io.outputPin = outputPin_->currentData().toInt();
    io.homing.searchMmPerMin = searchSpeed_->value();
    io.homing.latchMmPerMin = latchSpeed_->value();
    io.homing.backOffMm = static_cast<float>(backOff_->value());
    // Trimmed and upper-cased, so " yx" becomes "YX".
    const QByteArray order = order_->text().trimmed().toUpper().toLatin1();
    // Every character is zeroed first, so a shorter order leaves no letters from the previous one.
    std::fill(std::begin(io.homing.order), std::end(io.homing.order), '\0');
    for (int i = 0; i < std::min<int>(3, order.size()); ++i) io.homing.order[i] = order[i];
    for (int a = 0; a < 3; ++a) {
        io.homing.towardSwitch[a] = static_cast<int8_t>(direction_[a]->currentData().toInt());
        io.homing.homeOffsetMm[a] = static_cast<float>(offset_[a]->value());
        io.homing.maxTravelMm[a] = static_cast<float>(travel_[a]->value());
    }
    io.probe.probeMmPerMin = probeSpeed_->value();
    io.probe.secondMmPerMin = secondSpeed_->value();
    io.probe.travelMm = static_cast<float>(probeTravel_->value());
    io.probe.plateThicknessMm = static_cast<float>(plate_->value());
    io.probe.retractMm = static_cast<float>(retract_->value());
    // The check sees the complete settings, including the axis pins this tab does not show.
    if (QString problem = problemWith(edited); !problem.isEmpty()) return problem;
    settings = edited;
    return {};
}

QString IoSettingsPage::problemWith(const PortSettings& settings) {
    const IoSettings& io = settings.io;
    for (int i = 0; i < kInputPinCount; ++i) {
        for (int j = i + 1; j < kInputPinCount; ++j) {
            // Several pins may be None. Any other role on two pins is refused, and the message
            // names the first such pair in pin order.
            if (io.inputs[i].role != InputRole::None && io.inputs[i].role == io.inputs[j].role) {
                return tr("引脚 %1 和引脚 %2 的用途相同").arg(kInputPins[i]).arg(kInputPins[j]);
            }
        }
    }
    // The view runs up to the first NUL, so an empty order passes the loop below.
    const std::string_view order(io.homing.order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Each character must be X, Y or Z and must first occur at its own index. For "XYX",
        // find('X') gives 0 at i = 2, so the order is refused.
        if (std::string_view("XYZ").find(order[i]) == std::string_view::npos ||
            order.find(order[i]) != i) {
            return tr("回零顺序只能由 X、Y、Z 组成，每个轴最多一次");
        }
    }
    // The second probe speed is left out here because 0 means no second pass.
    if (io.homing.searchMmPerMin <= 0 || io.homing.latchMmPerMin <= 0 ||
        io.probe.probeMmPerMin <= 0) {
        return tr("回零和探测的速度必须大于 0");
    }
    // Only a pin that isOutputPin accepts is compared with each axis's step and direction pins, so
    // "无" (0) skips the check.
    if (isOutputPin(io.outputPin)) {
        for (int a = 0; a < 3; ++a) {
            const AxisSettings& axis = settings.axis[a];
            if (axis.stepPin == io.outputPin || axis.dirPin == io.outputPin) {
                return tr("输出引脚 %1 已被%2轴使用").arg(io.outputPin).arg(axisText(a));
            }
        }
    }
    return {};
}

}  // namespace vorlath
