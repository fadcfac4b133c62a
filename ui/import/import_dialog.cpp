// The import window: options, a live report, and "保存并打开".
#include "ui/import/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <variant>

#include "importer/converter.h"
#include "importer/import_file.h"
#include "importer/line_words.h"
#include "ui/import/import_note_texts.h"

namespace vorlath {

namespace {

// Returns the source text marked under the "vorlath::ImportDialog" context. The marker only
// registers the text for extraction, so reportText passes the result through tr() to get the
// translated word.
const char* actionText(LineAction action) {
    switch (action) {
        case LineAction::Kept:
            return QT_TRANSLATE_NOOP("vorlath::ImportDialog", "保留");
        case LineAction::Converted:
            return QT_TRANSLATE_NOOP("vorlath::ImportDialog", "转换");
        case LineAction::Dropped:
            return QT_TRANSLATE_NOOP("vorlath::ImportDialog", "丢弃");
        case LineAction::Refused:
            return QT_TRANSLATE_NOOP("vorlath::ImportDialog", "拒绝");
    }
    // Reached only for a value outside the four listed actions, which then shows as an empty
    // action word.
    return "";
}

// Passing the size converts the whole string, including any embedded zero bytes, instead of
// stopping at the first one.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), text.size()); }

// Paths cross between std::string and QString through QFile's file-name encoding, in both
// directions.
QString toQt(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string fromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The range is set before the value, so the value is clamped to this range and not to the spin
// box's default range. The decimals are set before the value too, so the value is rounded to them.
// Example: 0.01 with 3 decimals stays 0.01.
QDoubleSpinBox* millimetreBox(double minimum, double maximum, int decimals, double value,
                              const char* name, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

}  // namespace

// Each extension is listed in lower and upper case, so "nc" gives "*.nc *.NC".
QString importFileFilter() {
    QStringList patterns;
    for (const char* extension : {"nc", "ngc", "gcode", "tap", "txt", "gc"}) {
        const QString lower = QString::fromLatin1(extension);
        patterns << QStringLiteral("*.") + lower << QStringLiteral("*.") + lower.toUpper();
    }
    // The joined patterns fill %1, for example "G代码 (*.nc *.NC *.ngc …)".
    return ImportDialog::tr("G代码 (%1)").arg(patterns.join(QLatin1Char(' ')));
}

// completeBaseName keeps everything before the last dot, so "a.b.nc" becomes "a.b.GC" in the same
// folder. A name without an extension simply gets ".GC" added.
std::string convertedProgramPath(const std::string& sourcePath) {
    const QFileInfo info(toQt(sourcePath));
    return fromQt(info.dir().filePath(info.completeBaseName() + QStringLiteral(".GC")));
}

ImportDialog::ImportDialog(std::string sourcePath,
                           std::function<void(const std::string&)> openAsProgram, QWidget* parent)
    : QDialog(parent),
      sourcePath_(std::move(sourcePath)),
      openAsProgram_(std::move(openAsProgram)) {
    setObjectName(QStringLiteral("导入G代码"));
    setWindowTitle(tr("导入G代码"));
    // On a read failure the text is cleared and the reason stays in readError_. The window still
    // opens, and convert() shows that reason with saving disabled.
    if (!readImportSource(sourcePath_, source_, readError_)) source_.clear();
    // The controls must exist before convert(), because convert() reads every box.
    buildControls();
    convert();
}

void ImportDialog::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* sourceLabel = new QLabel(tr("源文件：") + toQt(sourcePath_), this);
    sourceLabel->setObjectName(QStringLiteral("sourceLabel"));
    layout->addWidget(sourceLabel);

    auto* form = new QFormLayout;
    chordBox_ = millimetreBox(kMinChordMm, kMaxChordMm, 3, 0.01, "chordBox", this);
    chordBox_->setSingleStep(0.001);
    form->addRow(tr("弦公差："), chordBox_);
    unitsBox_ = new QComboBox(this);
    unitsBox_->setObjectName(QStringLiteral("unitsBox"));
    unitsBox_->addItems({tr("毫米"), tr("英寸")});
    form->addRow(tr("未注明G20/G21时的单位："), unitsBox_);
    toolHeightsSwitch_ = new QCheckBox(tr("刀具开关用Z高度表示（激光、笔）"), this);
    toolHeightsSwitch_->setObjectName(QStringLiteral("toolHeightsSwitch"));
    form->addRow(toolHeightsSwitch_);
    // The defaults of 2.0 up and -0.1 down already satisfy convert()'s rule that the up height is
    // above the down height.
    toolUpBox_ = millimetreBox(-1000, 1000, 3, 2.0, "toolUpBox", this);
    toolDownBox_ = millimetreBox(-1000, 1000, 3, -0.1, "toolDownBox", this);
    form->addRow(tr("抬刀Z："), toolUpBox_);
    form->addRow(tr("落刀Z："), toolDownBox_);
    // For a machine whose output pin switches the spindle or laser; the two ways of
    // carrying the tool switches exclude each other.
    toolCodesSwitch_ = new QCheckBox(tr("保留M3/M5（机床有主轴/激光输出引脚）"), this);
    toolCodesSwitch_->setObjectName(QStringLiteral("toolCodesSwitch"));
    form->addRow(toolCodesSwitch_);
    auto* outputRow = new QHBoxLayout;
    // The output path defaults to the converted name next to the source.
    outputBox_ = new QLineEdit(toQt(convertedProgramPath(sourcePath_)), this);
    outputBox_->setObjectName(QStringLiteral("outputBox"));
    auto* browse = new QPushButton(tr("浏览…"), this);
    outputRow->addWidget(outputBox_);
    outputRow->addWidget(browse);
    form->addRow(tr("保存为："), outputRow);
    layout->addLayout(form);

    reportView_ = new QPlainTextEdit(this);
    reportView_->setObjectName(QStringLiteral("reportView"));
    reportView_->setReadOnly(true);
    reportView_->setMinimumSize(560, 260);
    layout->addWidget(reportView_);

    auto* buttons = new QDialogButtonBox(this);
    // Only this button's clicked signal is connected, to saveAndOpen. Its accept role therefore
    // does not close the window on its own; the window closes only after a successful write.
    saveButton_ = buttons->addButton(tr("保存并打开"), QDialogButtonBox::AcceptRole);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    auto* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);

    // Every option control converts again on change, so the report follows the controls.
    connect(chordBox_, &QDoubleSpinBox::valueChanged, this, &ImportDialog::convert);
    connect(unitsBox_, &QComboBox::currentIndexChanged, this, &ImportDialog::convert);
    // Checking one tool-switch box unchecks the other, which also runs the other box's handler.
    // convert() therefore runs twice, and both runs see the final state of both boxes.
    connect(toolHeightsSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) toolCodesSwitch_->setChecked(false);
        convert();
    });
    connect(toolCodesSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) toolHeightsSwitch_->setChecked(false);
        convert();
    });
    connect(toolUpBox_, &QDoubleSpinBox::valueChanged, this, &ImportDialog::convert);
    connect(toolDownBox_, &QDoubleSpinBox::valueChanged, this, &ImportDialog::convert);
    connect(browse, &QPushButton::clicked, this, &ImportDialog::chooseOutput);
    connect(saveButton_, &QPushButton::clicked, this, &ImportDialog::saveAndOpen);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Index 1 is the second item, inches. Every other index, including -1, reads as millimetres.
ImportOptions ImportDialog::options() const {
    ImportOptions options;
    options.chordMm = chordBox_->value();
    options.unitsWithoutStatement =
        unitsBox_->currentIndex() == 1 ? SourceUnits::Inches : SourceUnits::Millimetres;
    // When the switch is off, toolHeights stays unset whatever the up and down boxes hold.
    if (toolHeightsSwitch_->isChecked()) {
        options.toolHeights = ToolHeights{toolUpBox_->value(), toolDownBox_->value()};
    }
    options.keepToolSwitches = toolCodesSwitch_->isChecked();
    // These two values have no control in the window; they come only from the setters.
    options.keepPauses = keepPauses_;
    options.keepToolChanges = keepToolChanges_;
    return options;
}

void ImportDialog::setKeepPauses(bool keep) {
    keepPauses_ = keep;
    convert();
}

void ImportDialog::setKeepToolChanges(bool keep) {
    keepToolChanges_ = keep;
    convert();
}

void ImportDialog::convert() {
    const bool heights = toolHeightsSwitch_->isChecked();
    // The height boxes are updated before the early returns, so their enabled state is right even
    // when an error is shown.
    toolUpBox_->setEnabled(heights);
    toolDownBox_->setEnabled(heights);
    if (!readError_.empty()) {
        saveButton_->setEnabled(false);
        reportView_->setPlainText(tr("无法读取：") + fromUtf8(readError_));
        return;
    }
    const ImportOptions chosen = options();
    // Written as "not greater", so equal heights (for example 1.0 and 1.0) are refused as well as
    // reversed ones.
    if (chosen.toolHeights && !(chosen.toolHeights->upMm > chosen.toolHeights->downMm)) {
        saveButton_->setEnabled(false);
        reportView_->setPlainText(tr("抬刀Z必须高于落刀Z。"));
        return;
    }
    result_ = convertProgram(source_, chosen);
    // The units choice is locked once the conversion reports that the program states its units.
    unitsBox_->setEnabled(!result_.report.unitsStated);
    saveButton_->setEnabled(!result_.refusal);
    reportView_->setPlainText(reportText());
}

// Builds the report in this order: the refusal, the counts line, the extents if there are any, a
// blank line, then one line per note.
QString ImportDialog::reportText() const {
    const ImportReport& report = result_.report;
    QString text;
    if (result_.refusal) {
        text += tr("拒绝：第%1行：%2\n\n")
                    .arg(result_.refusal->line)
                    .arg(importNoteText(result_.refusal->message));
    }
    text += tr("源文件 %1 行，程序 %2 行；保留 %3，转换 %4，丢弃 %5；弦公差 %6 mm\n")
                .arg(report.linesIn)
                .arg(report.linesOut)
                .arg(report.kept)
                .arg(report.converted)
                .arg(report.dropped)
                .arg(fromUtf8(numberText(report.chordMm)));
    if (report.hasExtents) {
        text +=
            tr("范围：X %1 … %2，Y %3 … %4，Z %5 … %6 mm\n")
                .arg(fromUtf8(numberText(report.minMm[0])), fromUtf8(numberText(report.maxMm[0])),
                     fromUtf8(numberText(report.minMm[1])), fromUtf8(numberText(report.maxMm[1])),
                     fromUtf8(numberText(report.minMm[2])), fromUtf8(numberText(report.maxMm[2])));
    }
    text += QLatin1Char('\n');
    for (const ImportNote& note : report.notes) {
        const QString where = note.line == 0 ? tr("全文") : tr("第%1行").arg(note.line);
        text += tr("%1 %2：%3\n")
                    .arg(where, tr(actionText(note.action)), importNoteText(note.messages));
    }
    return text;
}

// The save dialog starts at the current output path. Cancelling returns an empty path, and the box
// keeps its text.
void ImportDialog::chooseOutput() {
    const QString path = QFileDialog::getSaveFileName(this, QString(), outputBox_->text(),
                                                      QStringLiteral("*.GC (*.GC *.gc)"));
    if (!path.isEmpty()) outputBox_->setText(path);
}

// The error goes above the current report, so the conversion details stay visible.
void ImportDialog::showError(const QString& text) {
    reportView_->setPlainText(text + QStringLiteral("\n\n") + reportText());
}

bool ImportDialog::mayWrite(const std::string& output) {
    std::error_code error;
    // The source itself is refused by the import, without a question.
    if (!std::filesystem::exists(output, error) ||
        std::filesystem::equivalent(sourcePath_, output, error)) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, tr("替换文件"),
                    tr("%1 已存在。\n要用转换后的程序替换它吗？").arg(toQt(output)),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("替换确认"));
    box.button(QMessageBox::Yes)->setText(tr("替换"));
    box.button(QMessageBox::Yes)->setObjectName(QStringLiteral("replaceButton"));
    box.button(QMessageBox::No)->setText(tr("不替换"));
    box.button(QMessageBox::No)->setObjectName(QStringLiteral("keepButton"));
    // No is the default, so pressing Enter keeps the existing file.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes) return true;
    showError(tr("未保存：%1 已存在，未替换。").arg(toQt(output)));
    return false;
}

bool ImportDialog::saveAndOpen() {
    // This repeats the save button's enabled rule, so a direct call is refused too.
    if (result_.refusal || !readError_.empty()) return false;
    const std::string output = fromQt(outputBox_->text());
    if (!mayWrite(output)) return false;
    // Writes from the source text read at construction, using the options as the controls stand
    // now. The result holds either an error string or an ImportResult.
    auto written = importSource(source_, sourcePath_, output, options());
    if (auto* error = std::get_if<std::string>(&written)) {
        showError(tr("未保存：") + fromUtf8(*error));
        return false;
    }
    if (const auto& refusal = std::get<ImportResult>(written).refusal) {
        // A refusal the report did not show: nothing was written.
        showError(
            tr("未保存：第%1行：%2").arg(refusal->line).arg(importNoteText(refusal->message)));
        return false;
    }
    // The window is accepted before the callback runs, so the program is opened after the dialog
    // has closed.
    accept();
    // An empty callback is skipped; the file is still written.
    if (openAsProgram_) openAsProgram_(output);
    return true;
}

void runImportDialog(QWidget* parent, const std::function<void(const std::string&)>& openAsProgram,
                     bool keepPauses, bool keepToolChanges) {
    const QString path = QFileDialog::getOpenFileName(parent, ImportDialog::tr("导入G代码"),
                                                      QString(), importFileFilter());
    if (path.isEmpty()) return;
    // The constructor already converts with both flags off. Each setter converts again, so with
    // both flags set the source is converted three times before the window shows.
    ImportDialog dialog(fromQt(path), openAsProgram, parent);
    if (keepPauses) dialog.setKeepPauses(true);
    if (keepToolChanges) dialog.setKeepToolChanges(true);
    // Blocks until the window is accepted or rejected. The dialog lives on the stack and is
    // destroyed on return.
    dialog.exec();
}

}  // namespace vorlath
