// The pause settings' tab.
#include "ui/settings/pause_settings_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "core/millimetre_text.h"
#include "core/numbers.h"

namespace vorlath {

PauseSettingsPage::PauseSettingsPage(QWidget* parent) : MachineSettingsPage(parent) {
    auto* layout = new QFormLayout(this);
    // The two boxes are stored separately; storeSettings copies each checked state as it is.
    programPauses_ = new QCheckBox(tr("程序中的 M0 暂停运行（M1 在勾选选择停时暂停）"), this);
    programPauses_->setObjectName(QStringLiteral("programPauses"));
    optionalStop_ = new QCheckBox(tr("选择停：M1 也暂停"), this);
    optionalStop_->setObjectName(QStringLiteral("optionalStop"));
    clearance_ = new QLineEdit(this);
    clearance_->setObjectName(QStringLiteral("clearance"));
    // The placeholder states what an empty field means, since an empty field is stored as having
    // no clearance.
    clearance_->setPlaceholderText(tr("空：程序在这一行之前到过的最高 Z"));
    layout->addRow(programPauses_);
    layout->addRow(optionalStop_);
    layout->addRow(tr("从此行开始的安全高度 (mm)："), clearance_);
    auto* note = new QLabel(tr("关闭时 M0/M1 与以前一样不起作用。暂停后按继续接着运行。"), this);
    note->setWordWrap(true);
    layout->addRow(note);
}

QString PauseSettingsPage::title() const { return tr("暂停"); }

void PauseSettingsPage::showSettings(const PortSettings& settings) {
    const PauseSettings& p = settings.pauses;
    programPauses_->setChecked(p.programPauses);
    optionalStop_->setChecked(p.optionalStop);
    // Without a clearance the field stays empty, so the placeholder's meaning shows.
    clearance_->setText(p.hasClearance ? QString::fromStdString(formatMillimetres(p.clearanceMm))
                                       : QString());
}

// The clearance text is checked before anything is written, so a refused text returns with
// settings.pauses unchanged.
QString PauseSettingsPage::storeSettings(PortSettings& settings) const {
    PauseSettings& p = settings.pauses;
    const QByteArray text = clearance_->text().trimmed().toUtf8();
    const std::string_view typed(text.constData(), std::size_t(text.size()));
    if (!typed.empty()) {
        const double mm = toNumber(typed);
        // Refused unless the text begins with a number whose value is finite and at most 1e6 in
        // magnitude. Negatives are taken, so "-2" gives -2.0f, while "abc" is refused.
        if (!beginsWithNumber(typed) || !std::isfinite(mm) || std::fabs(mm) > 1e6) {
            return tr("安全高度不是一个数：%1").arg(clearance_->text());
        }
        p.clearanceMm = static_cast<float>(mm);
    }
    p.hasClearance = !typed.empty();
    // An empty field also zeroes the stored height, so no earlier value lingers behind
    // hasClearance false.
    if (!p.hasClearance) p.clearanceMm = 0.0f;
    p.programPauses = programPauses_->isChecked();
    p.optionalStop = optionalStop_->isChecked();
    return {};
}

// The factory the machine settings pages list uses for this tab.
MachineSettingsPage* makePauseSettingsPage(QWidget* parent) {
    return new PauseSettingsPage(parent);
}

}  // namespace vorlath
