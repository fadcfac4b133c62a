// The port settings window: its form, its opening and its three buttons.
#include "ui/settings/settings_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>

#include "ui/main_window/operator_notices.h"
#include "ui/settings/machine_settings_dialog.h"
#include "ui/settings/settings_checks.h"
#include "ui/windows/dialog_fonts.h"
#include "ui/windows/dialog_resources.h"
#include "ui/windows/form_controls.h"

namespace vorlath {

namespace {

const QStringList kPortAddresses = {"632", "888", "956"};
const QStringList kPins = {"2", "3", "4", "5", "6", "7", "8", "9"};
const QStringList kInvertFlags = {"0", "1"};

// The two speeds, in the order of their actual-feed hints.
constexpr SettingsKey kSpeedKeys[] = {SettingsKey::MaxFeedSpeed, SettingsKey::MaxMillingSpeed};

// One label + combo box pair of the axis group, in the group's coordinates.
struct AxisField {
    SettingsKey key;  // the edited key of CNC.ini
    const char* labelName;
    const char* labelText;  // the trailing blanks of the Y and Z labels are part of the form
    QPoint labelPos;
    const char* comboName;
    QPoint comboPos;
    const QStringList* list;  // nullptr: typed value, no list
};

// Rows: step pin, direction pin, invert flag, pulses per mm; columns X, Y, Z.
// One row of the table a field, by hand.
// clang-format off
const AxisField kAxisFields[] = {
    {SettingsKey::XStepPin, "标签2", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "X步进"),
     {19, 15}, "组合框2", {67, 14}, &kPins},
    {SettingsKey::XDirPin, "标签3", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "X方向"),
     {19, 37}, "组合框3", {67, 42}, &kPins},
    {SettingsKey::XInvert, "标签4", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "X反相"),
     {19, 67}, "组合框4", {67, 70}, &kInvertFlags},
    {SettingsKey::XPulsesPerMm, "标签5", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "X脉冲数"),
     {19, 97}, "组合框5", {67, 98}, nullptr},
    {SettingsKey::YStepPin, "标签6", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "Y步进 "),
     {158, 16}, "组合框9", {203, 14}, &kPins},
    {SettingsKey::YDirPin, "标签7", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "Y方向 "),
     {157, 45}, "组合框8", {203, 42}, &kPins},
    {SettingsKey::YInvert, "标签8", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "Y反相 "),
     {158, 74}, "组合框7", {203, 70}, &kInvertFlags},
    {SettingsKey::YPulsesPerMm, "标签9", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "Y脉冲数 "),
     {156, 102}, "组合框6", {203, 98}, nullptr},
    {SettingsKey::ZStepPin, "标签13", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "Z步进 "),
     {299, 16}, "组合框13", {347, 14}, &kPins},
    {SettingsKey::ZDirPin, "标签12", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "Z方向 "),
     {299, 44}, "组合框12", {347, 42}, &kPins},
    {SettingsKey::ZInvert, "标签11", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "Z反相 "),
     {299, 72}, "组合框11", {347, 70}, &kInvertFlags},
    {SettingsKey::ZPulsesPerMm, "标签10", QT_TRANSLATE_NOOP("vorlath::SettingsDialog", "Z脉冲数 "),
     {299, 102}, "组合框10", {347, 98}, nullptr},
};
// clang-format on

constexpr QSize kComboSize{40, 20};
// A 40-pixel combo box leaves room for two digits beside the style's drop-down button;
// a narrower button lets three show (888, 400).
constexpr const char* kComboStyle =
    "QComboBox { padding: 0px 0px 0px 2px; } QComboBox::drop-down { width: 11px; }";
constexpr QSize kConnectorBox{184, 64};
// The window's note, under the machine-settings button: four lines of the small font, so
// the longest reason reads in full in either language.
constexpr QRect kNoteGeometry{246, 316, 204, 56};

// Every combo box accepts typed text: the loaded value may lie outside its list (a pin
// of 0 from an empty key), and the pulses per mm have no list at all. Typed text is not
// added to the list. The field starts empty with no item chosen.
QComboBox* addCombo(QWidget* parent, const char* name, QPoint pos, const QStringList* list) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (list != nullptr) combo->addItems(*list);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    combo->setGeometry(QRect(pos, kComboSize));
    combo->setStyleSheet(QString::fromLatin1(kComboStyle));
    return combo;
}

QLineEdit* addEdit(QWidget* parent, const char* name, QRect geometry) {
    QLineEdit* edit = place(new QLineEdit(parent), name, geometry);
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

QString withoutLineBreaks(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Shows which CNC.ini the window edits, at the bottom of the button column: the path,
// shortened in the middle to fit, in full as the label's tip.
void showSettingsPath(QWidget* dialog, const std::string& path) {
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("settingsPathLabel"));
    if (label == nullptr) {
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("settingsPathLabel"));
        label->setGeometry(246, kNoteGeometry.bottom() + 3, 204, 16);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setEnabled(false);  // greyed: information, not a control
    }
    const QString full = QFile::decodeName(QByteArray::fromStdString(path));
    label->setText(label->fontMetrics().elidedText(full, Qt::ElideMiddle, label->width()));
    label->setToolTip(full);
}

}  // namespace

SettingsDialog::SettingsDialog(SettingsStore& store, PortSettings& settings, QWidget* parent)
    : QDialog(parent), store_(store), settings_(settings) {
    initDialogResources();
    setWindowTitle(tr("端口设置"));
    setFont(dialogFont(12));
    setFixedSize(kSettingsClientSize);
    setModal(true);
    buildPortGroup();
    buildAxisGroup();
    buildSpeedGroup();
    buildButtons();
    note_ = formLabel(this, "checkNote", QString(), kNoteGeometry);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = note_->font();
    small.setPixelSize(11);
    note_->setFont(small);
    note_->setStyleSheet(QStringLiteral("color: #c00000;"));
    for (QWidget* w : fields_) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            connect(combo, &QComboBox::editTextChanged, this, &SettingsDialog::refreshChecks);
        } else {
            connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, this,
                    &SettingsDialog::refreshChecks);
        }
    }
    refreshChecks();
}

void SettingsDialog::buildPortGroup() {
    QGroupBox* group = formGroup(this, "分组框3", {3, 8, 445, 80});
    formLabel(group, "标签1", tr("并口地址："), {16, 34, 56, 16});
    fields_[index(SettingsKey::PortAddress)] =
        addCombo(group, "组合框1", {80, 32}, &kPortAddresses);

    // The 295 x 100 drawing keeps its proportions inside the 184 x 64 box (184 x 62).
    auto* picture = new QLabel(group);
    picture->setObjectName(QStringLiteral("图片框1"));
    picture->setGeometry(QRect({254, 11}, kConnectorBox));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap(QString::fromLatin1(kConnectorPicture))
                           .scaled(kConnectorBox, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SettingsDialog::buildAxisGroup() {
    QGroupBox* group = formGroup(this, "分组框1", {2, 94, 448, 128});
    for (const AxisField& f : kAxisFields) {
        formLabel(group, f.labelName, tr(f.labelText), QRect(f.labelPos, QSize(48, 16)));
    }
    for (const AxisField& f : kAxisFields) {
        fields_[index(f.key)] = addCombo(group, f.comboName, f.comboPos, f.list);
    }
    formLabel(group, "标签18", tr("个/mm"), {110, 100, 36, 16});
    formLabel(group, "标签19", tr("个/mm"), {246, 100, 36, 16});
    formLabel(group, "标签20", tr("个/mm"), {391, 100, 40, 16});
    // "X脉冲数" is wider than its 48-pixel label at the dialog's font and ran into its box,
    // and "个/mm" into the next axis' label: the pulse row gets a smaller font, its labels
    // end 3 pixels before their boxes, and the units sit closer to theirs.
    const struct {
        const char* name;
        QRect geometry;
    } pulseLabels[] = {
        {"标签5", {10, 97, 54, 16}}, {"标签9", {146, 102, 54, 16}}, {"标签10", {290, 102, 54, 16}}};
    for (const auto& p : pulseLabels) {
        auto* label = group->findChild<QLabel*>(QString::fromUtf8(p.name));
        label->setGeometry(p.geometry);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    QFont small = group->font();
    small.setPixelSize(11);
    for (const char* name : {"标签5", "标签9", "标签10", "标签18", "标签19", "标签20"}) {
        group->findChild<QLabel*>(QString::fromUtf8(name))->setFont(small);
    }

    // The heading sits on the group's top edge and hides the frame line behind its text.
    QLabel* heading = formLabel(this, "标签21", tr("输出设置"), {16, 91, 48, 16});
    heading->setAutoFillBackground(true);
    heading->setAlignment(Qt::AlignCenter);
    heading->raise();
}

void SettingsDialog::buildSpeedGroup() {
    QGroupBox* group = formGroup(this, "分组框2", {2, 223, 240, 80});
    formLabel(group, "标签14", tr("最大进给速度"), {22, 12, 72, 16});
    fields_[index(SettingsKey::MaxFeedSpeed)] = addEdit(group, "编辑框2", {102, 12, 56, 16});
    formLabel(group, "标签16", tr("mm/分钟"), {166, 12, 48, 16});
    formLabel(group, "标签15", tr("最大铣削速度"), {22, 44, 80, 16});
    fields_[index(SettingsKey::MaxMillingSpeed)] = addEdit(group, "编辑框15", {102, 44, 56, 16});
    formLabel(group, "标签17", tr("mm/分钟"), {166, 44, 48, 16});
    // The step delay makes a move run about five times the speed typed; each hint shows
    // what the machine actually does with the typed X pulses per mm.
    const char* hintNames[] = {"speedHint1", "speedHint2"};
    for (int i = 0; i < 2; ++i) {
        QLabel* hint = formLabel(group, hintNames[i], QString(), {102, 28 + 32 * i, 136, 14});
        QFont small = hint->font();
        small.setPixelSize(11);
        hint->setFont(small);
        hint->setStyleSheet(QStringLiteral("color: #505050;"));
        speedHints_[std::size_t(i)] = hint;
    }
}

void SettingsDialog::buildButtons() {
    struct Button {
        const char* name;
        const char* text;
        int x;
        void (SettingsDialog::*handler)();
        const char* tip;  // what the button does to the file and to the values in force
    };
    const Button buttons[] = {
        {"按钮1", QT_TR_NOOP("保存"), 272, &SettingsDialog::saveSettings,
         QT_TR_NOOP("把输入的值写入 CNC.ini 并关闭窗口。\n"
                    "写入的值在按“应用”或下次打开本窗口后生效。")},
        {"按钮3", QT_TR_NOOP("应用"), 324, &SettingsDialog::applySettings,
         QT_TR_NOOP("重新读取 CNC.ini，使文件中的值生效，并关闭窗口。\n"
                    "未保存的输入不会生效（会先询问）。")},
        {"按钮2", QT_TR_NOOP("取消"), 376, &SettingsDialog::closeSettingsWindow,
         QT_TR_NOOP("关闭窗口，文件和生效的值都不变。")},
    };
    for (const Button& b : buttons) {
        QPushButton* button = formButton(this, b.name, tr(b.text), {b.x, 240, 36, 20});
        // Enter in a field must not save by accident: no button is the default.
        button->setAutoDefault(false);
        button->setToolTip(tr(b.tip));
        connect(button, &QPushButton::clicked, this, b.handler);
    }
}

// Under the three buttons, right of the speed group: the only free room in the form.
void SettingsDialog::addPortTestButton(std::function<void(QWidget* over)> open) {
    QPushButton* button = formButton(this, "端口测试按钮", tr("端口测试…"), {272, 268, 140, 20});
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, open = std::move(open)] { open(this); });
}

// Below the port-test button: the machine's features beyond the fifteen, on a second page.
// Shown only when some feature has a tab there.
void SettingsDialog::addMachineSettingsButton() {
    if (machineSettingsPages().empty()) return;
    QPushButton* button = formButton(this, "机床设置按钮", tr("机床设置…"), {272, 292, 140, 20});
    button->setAutoDefault(false);
    button->setToolTip(tr("加减速等 CNC.ini 中其余的机床设置。"));
    // Without port settings in the file, the machine settings' save writes these fields
    // with its own keys; they are then what the file holds.
    connect(button, &QPushButton::clicked, this, [this] {
        const MachineSettingsClose closed =
            openMachineSettingsWindow(this, store_, [this] { return savedTexts(); });
        if (closed != MachineSettingsClose::SavedWithPortSettings) return;
        shownTexts_ = savedTexts();
        if (auto* sample = findChild<QPushButton*>(QStringLiteral("示例设置按钮"))) sample->hide();
    });
}

QWidget* SettingsDialog::field(int keyIndex) const { return fields_.at(keyIndex); }

QString SettingsDialog::fieldText(int keyIndex) const {
    QWidget* w = field(keyIndex);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return static_cast<QLineEdit*>(w)->text();
}

void SettingsDialog::setFieldText(int keyIndex, const QString& text) {
    QWidget* w = field(keyIndex);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A text that is a list item also chooses that item (888 is the second address).
        combo->setCurrentIndex(combo->findText(text));
        combo->setEditText(text);
    } else {
        static_cast<QLineEdit*>(w)->setText(text);
    }
}

std::array<std::string, kSettingsKeyCount> SettingsDialog::savedTexts() const {
    std::array<std::string, kSettingsKeyCount> texts;
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        texts[i] = withoutLineBreaks(fieldText(i)).toUtf8().toStdString();
    }
    return texts;
}

QString SettingsDialog::speedHintText(int keyIndex) const {
    return speedHints_.at(std::size_t(keyIndex - index(kSpeedKeys[0])))->text();
}

QString SettingsDialog::noteText() const { return note_->text(); }

bool SettingsDialog::isMarked(int keyIndex) const {
    return field(keyIndex)->property("outOfRange").toBool();
}

void SettingsDialog::setNote(const QString& text) { note_->setText(text); }

void SettingsDialog::refreshChecks() {
    const std::array<std::string, kSettingsKeyCount> texts = savedTexts();
    const PortSettings typed = settingsFromTexts(texts);
    for (int i = 0; i < 2; ++i) {
        const int key = index(kSpeedKeys[i]);
        speedHints_[std::size_t(i)]->setText(
            texts[std::size_t(key)].empty() ? QString()
                                            : actualFeedText(typed, portSettingsField(typed, key)));
    }
    const std::vector<SettingsProblemText> problems = settingsProblemTexts(texts);
    std::array<QString, kSettingsKeyCount> reasons;
    for (const SettingsProblemText& p : problems) reasons[std::size_t(p.keyIndex)] = p.reason;
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        QWidget* w = field(i);
        const bool marked = !reasons[std::size_t(i)].isEmpty();
        if (w->property("outOfRange").toBool() == marked) continue;
        w->setProperty("outOfRange", marked);
        // Red text marks the field; the combo boxes keep their own padding rules.
        const QString base =
            qobject_cast<QComboBox*>(w) ? QString::fromLatin1(kComboStyle) : QString();
        w->setStyleSheet(marked ? base + QStringLiteral(" QComboBox, QLineEdit { color: #c00000; }")
                                : base);
    }
    // A text that is no number comes first: Save refuses it, the rest are saved as typed.
    const auto refusing = std::find_if(problems.begin(), problems.end(),
                                       [](const SettingsProblemText& p) { return p.refusesSave; });
    QString note;
    if (refusing != problems.end()) {
        note = tr("不能保存：") + refusing->reason;
    } else if (!problems.empty()) {
        note = tr("仍按输入保存，但：") + problems.front().reason;
    }
    if (problems.size() > 1) note += tr("（另有 %1 项）").arg(problems.size() - 1);
    setNote(note);
}

void SettingsDialog::showLoadedValues() {
    const PortSettings& loaded = settings_;
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        setFieldText(i, QString::number(portSettingsField(loaded, i)));
    }
}

bool SettingsDialog::reloadFromFile() {
    const SettingsLoad& load = store_.reload();
    if (load.found) settings_ = load.settings;  // not found: the copy stays as handed in
    return load.found;
}

void SettingsDialog::showPortSettings() {
    if (reloadFromFile()) {
        showLoadedValues();
    } else {
        // Fifteen blank fields tell a new operator nothing: offer the sample to start from.
        QPushButton* sample = formButton(
            this, "示例设置按钮", tr("从示例设置开始（保存前不写入文件）"), {8, 312, 232, 22});
        sample->setAutoDefault(false);
        sample->setToolTip(
            tr("未找到 CNC.ini 的设置：用程序自带的示例值填写各栏，按“保存”才写入文件"));
        connect(sample, &QPushButton::clicked, this, [this, sample] {
            if (fillFromSample()) sample->hide();
        });
        sample->show();
    }
    shownTexts_ = savedTexts();
    showSettingsPath(this, store_.path());
    // The balloon tips of the form are Qt tool tips; the one on the axis group also shows
    // over its fields, which have no tips of their own.
    fields_[index(SettingsKey::PortAddress)]->setToolTip(tr("并口地址378H=888"));
    findChild<QWidget*>(QStringLiteral("分组框1"))->setToolTip(tr("并口输出端子选择"));
    findChild<QWidget*>(QStringLiteral("图片框1"))->setToolTip(tr("此图为并口输出端子排列"));
}

bool SettingsDialog::writeFields() {
    // A text that is no number would load as 0 (a speed of 0 crawls and looks hung): never
    // written, so no later opening or Apply can put it in force.
    for (const SettingsProblemText& p : settingsProblemTexts(savedTexts())) {
        if (!p.refusesSave) continue;
        setNote(notSavedText(p.reason));
        field(p.keyIndex)->setFocus();
        return false;
    }
    const SettingsSaveResult result = store_.save({savedTexts(), std::nullopt});
    if (!result.saved && result.error != 0) {
        setNote(saveFailureText(result.error));  // the window stays open: Cancel leaves it
        return false;
    }
    return true;
}

void SettingsDialog::saveSettings() {
    if (!writeFields()) return;
    closedBy_ = SettingsClose::Saved;
    accept();
}

void SettingsDialog::applySettings() {
    if (savedTexts() != shownTexts_) {
        QMessageBox ask(QMessageBox::Question, tr("应用"),
                        tr("输入的值还没有保存。“应用”读取的是 CNC.ini 中的值，"
                           "未保存的输入不会生效。"),
                        QMessageBox::NoButton, this);
        ask.setObjectName(QStringLiteral("应用确认"));
        QPushButton* save = ask.addButton(tr("保存并应用"), QMessageBox::AcceptRole);
        QPushButton* discard = ask.addButton(tr("放弃修改并应用"), QMessageBox::DestructiveRole);
        ask.addButton(tr("取消"), QMessageBox::RejectRole);
        ask.setDefaultButton(save);
        ask.exec();
        if (ask.clickedButton() == save) {
            if (!writeFields()) return;
        } else if (ask.clickedButton() != discard) {
            return;  // back to the window, the edits still there
        }
    }
    reloadFromFile();
    closedBy_ = SettingsClose::Applied;
    accept();
}

void SettingsDialog::closeSettingsWindow() { reject(); }

bool SettingsDialog::fillFromSample() {
    // Read by a store of its own over the copy, so the sample's values are taken exactly as a
    // CNC.ini of the same bytes would give them; the copy goes away with the folder.
    QTemporaryDir folder;
    if (!folder.isValid() ||
        !QFile::copy(QStringLiteral(":/vorlath/CNC.ini"), folder.filePath("CNC.ini"))) {
        return false;
    }
    SettingsFile sampleFile{folder.path().toStdString(), {}, {}, 0, {}};
    SettingsStore sampleStore(sampleFile);
    const SettingsLoad& loaded = sampleStore.reload();
    if (!loaded.found) return false;
    const PortSettings& sample = loaded.settings;
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        setFieldText(i, QString::number(portSettingsField(sample, i)));
    }
    setNote(tr("已填入示例设置：按“保存”写入 CNC.ini"));
    return true;
}

SettingsClose openSettingsWindow(QWidget* parent, SettingsStore& store, PortSettings& settings,
                                 std::function<void(QWidget* over)> openPortTest) {
    // Held by a guard pointer: should the parent be destroyed while the window is open,
    // it takes the window with it and nothing here touches it again.
    QPointer<SettingsDialog> dialog = new SettingsDialog(store, settings, parent);
    if (openPortTest) dialog->addPortTestButton(std::move(openPortTest));
    dialog->addMachineSettingsButton();
    dialog->showPortSettings();
    dialog->exec();
    const SettingsClose closedBy = dialog ? dialog->closedBy() : SettingsClose::Cancelled;
    delete dialog;
    return closedBy;
}

}  // namespace vorlath
