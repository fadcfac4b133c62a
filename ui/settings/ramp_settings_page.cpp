// The ramp tab: two fields per axis, a hint per axis, out-of-range values in red.
#include "ui/settings/ramp_settings_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "core/machine/step_delay.h"

namespace vorlath {

namespace {

// Axis labels in index order 0 = X, 1 = Y, 2 = Z; the same index picks the fields, `ramps.axis`
// and `shown_.axis`.
constexpr const char* kAxisNames[] = {"X", "Y", "Z"};
// Applied to a field whose text valueOf rejects; an empty style sheet puts the field back to its
// normal look.
const QString kMarked = QStringLiteral("QLineEdit { color: #c00000; }");

}  // namespace

// Row 0 holds the column headings, rows 1–3 one axis each, row 4 the note across all four columns,
// and row 5 stretches to keep the grid at the top. Every field's textChanged calls refresh, so the
// marks and hints follow each keystroke.
RampSettingsPage::RampSettingsPage(QWidget* parent) : MachineSettingsPage(parent) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("加速度 (mm/s²)"), this), 0, 1);
    grid->addWidget(new QLabel(tr("起始速度 (mm/分钟)"), this), 0, 2);
    grid->addWidget(new QLabel(tr("最大进给速度下的加速"), this), 0, 3);
    for (int a = 0; a < 3; ++a) {
        const auto i = std::size_t(a);
        grid->addWidget(new QLabel(QString::fromLatin1(kAxisNames[a]), this), a + 1, 0);
        accel_[i] = new QLineEdit(this);
        accel_[i]->setObjectName(QStringLiteral("%1加速度").arg(QLatin1String(kAxisNames[a])));
        start_[i] = new QLineEdit(this);
        start_[i]->setObjectName(QStringLiteral("%1起始速度").arg(QLatin1String(kAxisNames[a])));
        hints_[i] = new QLabel(this);
        hints_[i]->setStyleSheet(QStringLiteral("color: #505050;"));
        grid->addWidget(accel_[i], a + 1, 1);
        grid->addWidget(start_[i], a + 1, 2);
        grid->addWidget(hints_[i], a + 1, 3);
        connect(accel_[i], &QLineEdit::textChanged, this, &RampSettingsPage::refresh);
        connect(start_[i], &QLineEdit::textChanged, this, &RampSettingsPage::refresh);
    }
    auto* note =
        new QLabel(tr("加速度为 0 的轴不加减速。起始速度是电机不经加速即可启停的速度。"), this);
    note->setWordWrap(true);
    grid->addWidget(note, 4, 0, 1, 4);
    grid->setRowStretch(5, 1);
}

QString RampSettingsPage::title() const { return tr("加减速"); }

void RampSettingsPage::showSettings(const PortSettings& settings) {
    // The whole settings are kept so that refresh can work out each axis's top speed from its
    // pulses per mm and the maximum feed; storeSettings replaces only the ramps.
    shown_ = settings;
    for (std::size_t i = 0; i < 3; ++i) {
        const AxisRamp& ramp = settings.ramps.axis[i];
        accel_[i]->setText(QString::number(ramp.accelMmPerS2));
        start_[i]->setText(QString::number(ramp.startSpeedMmPerMin));
    }
    // setText emits textChanged only when the text changes, so this call also updates the hints
    // when the texts are the same but the other settings differ.
    refresh();
}

// Surrounding blanks are ignored. "-1", "abc" or anything above `limit` gives false and leaves
// `value` unchanged.
bool RampSettingsPage::valueOf(const QLineEdit* field, int32_t limit, int32_t& value) {
    const QString text = field->text().trimmed();
    if (text.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    const int parsed = text.toInt(&ok);
    if (!ok || parsed < 0 || parsed > limit) return false;
    value = parsed;
    return true;
}

// The six values go into a fresh RampSettings, and `settings.ramps` is replaced only when all of
// them pass. Otherwise the first failure in X, Y, Z order, with acceleration before start speed,
// is returned and `settings` is left as it was. An empty string means success.
QString RampSettingsPage::storeSettings(PortSettings& settings) const {
    RampSettings ramps;
    for (std::size_t i = 0; i < 3; ++i) {
        const QString axis = QString::fromLatin1(kAxisNames[i]);
        if (!valueOf(accel_[i], kMaxRampAccelMmPerS2, ramps.axis[i].accelMmPerS2)) {
            return tr("%1 加速度须为 0–%2 的整数").arg(axis).arg(kMaxRampAccelMmPerS2);
        }
        if (!valueOf(start_[i], kMaxRampStartSpeedMmPerMin, ramps.axis[i].startSpeedMmPerMin)) {
            return tr("%1 起始速度须为 0–%2 的整数").arg(axis).arg(kMaxRampStartSpeedMmPerMin);
        }
    }
    settings.ramps = ramps;
    return QString();
}

// With start 0, top 3000 mm/min and acceleration 500 mm/s²: to = 50 mm/s, seconds = 50 / 500 =
// 0.10, mm = 2500 / 1000 = 2.5. This gives "0 → 3000 mm/分钟：约 0.10 s，2.5 mm".
QString RampSettingsPage::rampHint(double startMmPerMin, double topMmPerMin, double accelMmPerS2) {
    // The negated comparisons also turn away NaN, along with zero and negative values.
    if (!(accelMmPerS2 > 0.0) || !(topMmPerMin > 0.0)) return QString();
    // The start speed is clamped into 0..top, so a start speed above the top gives zero time and
    // zero distance instead of negative ones.
    const double from = std::min(std::max(startMmPerMin, 0.0), topMmPerMin) / 60.0;
    const double to = topMmPerMin / 60.0;
    const double seconds = (to - from) / accelMmPerS2;
    const double mm = (to * to - from * from) / (2.0 * accelMmPerS2);
    return tr("%1 → %2 mm/分钟：约 %3 s，%4 mm")
        .arg(std::round(from * 60.0))
        .arg(std::round(topMmPerMin))
        .arg(seconds, 0, 'f', 2)
        .arg(mm, 0, 'f', mm < 10 ? 1 : 0);
}

void RampSettingsPage::refresh() {
    // The fastest move is G0's: its step rate over the axis's pulses per mm, which the step
    // delay makes about five times the typed feed.
    const double rate = configuredStepRateHz(shown_, shown_.maxFeedSpeed);
    for (std::size_t i = 0; i < 3; ++i) {
        int32_t accel = 0;
        int32_t start = 0;
        const bool accelOk = valueOf(accel_[i], kMaxRampAccelMmPerS2, accel);
        const bool startOk = valueOf(start_[i], kMaxRampStartSpeedMmPerMin, start);
        accel_[i]->setStyleSheet(accelOk ? QString() : kMarked);
        start_[i]->setStyleSheet(startOk ? QString() : kMarked);
        const int32_t pulses = shown_.axis[i].pulsesPerMm;
        // Step rate over pulses per mm is mm/s, and ×60 makes it mm/min: 5000 Hz at 100 pulses/mm
        // gives 3000 mm/min. A top of 0 makes rampHint return an empty hint.
        const double top = pulses > 0 && shown_.maxFeedSpeed > 0 ? rate / pulses * 60.0 : 0.0;
        // A field that fails its check hides that axis's hint.
        hints_[i]->setText(accelOk && startOk ? rampHint(start, top, accel) : QString());
    }
}

}  // namespace vorlath
