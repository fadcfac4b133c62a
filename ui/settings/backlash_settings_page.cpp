// The backlash settings' tab.
#include "ui/settings/backlash_settings_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "core/millimetre_text.h"
#include "core/numbers.h"
#include "settings/key_values.h"

namespace vorlath {

// One line edit per axis, created in X, Y, Z order, so fields_[a] pairs with
// settings.backlash.mm[a] in showSettings and storeSettings. The hint spans the full width under
// the three rows.
BacklashSettingsPage::BacklashSettingsPage(QWidget* parent) : MachineSettingsPage(parent) {
    auto* layout = new QFormLayout(this);
    const char* names[] = {"backlashX", "backlashY", "backlashZ"};
    for (int a = 0; a < 3; ++a) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(names[a]));
        field->setPlaceholderText(QStringLiteral("0"));
        fields_[static_cast<std::size_t>(a)] = field;
        // u"XYZ"[a] is the axis letter as a UTF-16 character, put into the row caption.
        layout->addRow(tr("%1 反向间隙 (mm)：").arg(QChar(u"XYZ"[a])), field);
    }
    auto* hint =
        new QLabel(tr("轴每次反向时先走这段距离的补偿步，不计入位置和显示。空或 0：不补偿。\n"
                      "测量：把百分表顶在该轴上，在端口测试的往返测试里以 1 mm 的行程往返几次；"
                      "指针每次摆动比 1 mm 少的量就是间隙（说明见 README）。"),
                   this);
    hint->setObjectName(QStringLiteral("backlashHint"));
    hint->setWordWrap(true);
    layout->addRow(hint);
}

QString BacklashSettingsPage::title() const { return tr("反向间隙"); }

void BacklashSettingsPage::showSettings(const PortSettings& settings) {
    for (int a = 0; a < 3; ++a) {
        const float mm = settings.backlash.mm[a];
        // A zero shows as an empty field with the placeholder "0". storeSettings reads an empty
        // field back as 0, so an axis without compensation round-trips unchanged.
        fields_[static_cast<std::size_t>(a)]->setText(
            mm == 0.0f ? QString() : QString::fromStdString(formatMillimetres(mm)));
    }
}

QString BacklashSettingsPage::storeSettings(PortSettings& settings) const {
    // Values are gathered here and copied into settings only after all three fields pass. A bad Y
    // field therefore returns before X has been written.
    float values[3] = {};
    for (int a = 0; a < 3; ++a) {
        const QLineEdit* field = fields_[static_cast<std::size_t>(a)];
        const QByteArray text = field->text().trimmed().toUtf8();
        const std::string_view typed(text.constData(), std::size_t(text.size()));
        // An empty field leaves values[a] at 0, meaning no compensation on that axis.
        if (typed.empty()) continue;
        const double mm = toNumber(typed);
        // The whole text must be a number that is finite and lies from 0 to kMaxBacklashMm. For
        // example "0.05" is taken, while "-0.1", "1e999" or "0.05mm" return the message naming the
        // axis and the text as typed.
        if (!isNumberText(typed) || !std::isfinite(mm) || mm < 0.0 || mm > kMaxBacklashMm) {
            return tr("%1 反向间隙应是 0 到 10 mm 之间的数：%2")
                .arg(QChar(u"XYZ"[a]))
                .arg(field->text());
        }
        values[a] = static_cast<float>(mm);
    }
    for (int a = 0; a < 3; ++a) settings.backlash.mm[a] = values[a];
    return {};
}

// The factory the machine settings pages list uses for this tab.
MachineSettingsPage* makeBacklashSettingsPage(QWidget* parent) {
    return new BacklashSettingsPage(parent);
}

}  // namespace vorlath
