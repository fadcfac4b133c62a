// The machine settings window: a tab per feature over the keys after the fifteen.
#include "ui/settings/machine_settings_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/settings/settings_checks.h"

namespace vorlath {

MachineSettingsDialog::MachineSettingsDialog(SettingsStore& store,
                                             std::span<const MachineSettingsPageFactory> pages,
                                             QWidget* parent)
    : QDialog(parent), store_(store) {
    setObjectName(QStringLiteral("机床设置"));
    setWindowTitle(tr("机床设置"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    // Each factory builds its page parented to the tab widget. Tabs follow the factories' order
    // and take their captions from the pages' titles.
    for (MachineSettingsPageFactory make : pages) {
        MachineSettingsPage* page = make(tabs_);
        tabs_->addTab(page, page->title());
    }
    layout->addWidget(tabs_);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("机床设置说明"));
    note_->setWordWrap(true);
    note_->setText(tr("保存后，在“端口设置”窗口按“应用”生效。"));
    layout->addWidget(note_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(tr("保存"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("机床设置保存"));
    save->setAutoDefault(false);  // Enter in a field must not save by accident
    QPushButton* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("机床设置取消"));
    cancel->setAutoDefault(false);
    // 保存 does not close the window by itself: saveMachineSettings calls accept only after the
    // store has written.
    connect(save, &QPushButton::clicked, this, &MachineSettingsDialog::saveMachineSettings);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

MachineSettingsPage* MachineSettingsDialog::page(int i) const {
    // The cast holds because every tab was added from a MachineSettingsPage factory.
    return static_cast<MachineSettingsPage*>(tabs_->widget(i));
}

QString MachineSettingsDialog::noteText() const { return note_->text(); }

void MachineSettingsDialog::showMachineSettings() {
    // A missing file or section shows every feature off.
    const SettingsLoad& load = store_.reload();
    // loaded_ is the base of every save, so keys that no tab shows keep the values read from the
    // file.
    loaded_ = load.found ? load.settings : PortSettings{};
    for (int i = 0; i < tabs_->count(); ++i) page(i)->showSettings(loaded_);
}

void MachineSettingsDialog::saveMachineSettings() {
    // The pages write into one copy in tab order. The first page that refuses stops the loop,
    // brings its tab forward and shows its message; later pages are not asked and nothing is
    // written.
    PortSettings edited = loaded_;
    for (int i = 0; i < tabs_->count(); ++i) {
        const QString problem = page(i)->storeSettings(edited);
        if (!problem.isEmpty()) {
            tabs_->setCurrentIndex(i);
            note_->setText(problem);
            return;
        }
    }
    // The fifteen are asked for only when a source was set. Without one, portTexts stays empty and
    // saveFeatures decides whether to refuse.
    std::optional<std::array<std::string, kSettingsKeyCount>> portTexts;
    if (portTexts_) portTexts = portTexts_();
    const FeatureSaveResult result = store_.saveFeatures(edited, portTexts);
    // Both refusals leave the window open with the reason in the note. Only None goes on to the
    // write.
    switch (result.refusal) {
        case FeatureSaveRefusal::NoPortSettings:
            note_->setText(
                tr("未保存：CNC.ini 还没有端口设置。请先在“端口设置”窗口填写各栏"
                   "（或按“从示例设置开始”），再保存。"));
            return;
        case FeatureSaveRefusal::NotANumber:
            note_->setText(tr("未保存：CNC.ini 还没有端口设置，而“端口设置”窗口中的%1不是数字。")
                               .arg(settingsKeyName(result.keyIndex)));
            return;
        case FeatureSaveRefusal::None:
            break;
    }
    if (!result.save.saved) {
        note_->setText(saveFailureText(result.save.error));  // stays open: 取消 leaves it
        return;
    }
    // openMachineSettingsWindow reads these flags after exec returns.
    saved_ = true;
    wrotePortSettings_ = result.wrotePortSettings;
    accept();
}

MachineSettingsClose openMachineSettingsWindow(QWidget* parent, SettingsStore& store,
                                               PortTextsSource portTexts) {
    // Held by a guard pointer: a parent destroyed meanwhile takes the window with it.
    QPointer<MachineSettingsDialog> dialog =
        new MachineSettingsDialog(store, machineSettingsPages(), parent);
    dialog->setPortTexts(std::move(portTexts));
    // The fields are filled from the file before the modal loop starts.
    dialog->showMachineSettings();
    dialog->exec();
    MachineSettingsClose closed = MachineSettingsClose::Cancelled;
    // A dialog destroyed with its parent during exec leaves the guard null, and that counts as
    // Cancelled.
    if (dialog && dialog->saved()) {
        closed = dialog->wrotePortSettings() ? MachineSettingsClose::SavedWithPortSettings
                                             : MachineSettingsClose::Saved;
    }
    // Deleting through a null guard deletes a null pointer, which does nothing.
    delete dialog;
    return closed;
}

}  // namespace vorlath
