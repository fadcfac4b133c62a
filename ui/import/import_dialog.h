// ImportDialog: the modal "导入G代码" window that converts a CAM tool's program into the
// dialect, shows the report, and on "保存并打开" writes the .GC and hands its path back.
//
// The source is read once; every change of an option converts it again, so the report always
// matches what would be written. "保存并打开" is enabled only when the conversion succeeded;
// it writes the program atomically (never over the source), closes the window and reports
// the written path to `openAsProgram`, which opens it through the main window's usual path.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "importer/import_types.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vorlath {

// The open dialog's filter for programs of CAM tools, extensions in any letter case.
QString importFileFilter();

// "part.nc" -> "part.GC" in the same folder.
std::string convertedProgramPath(const std::string& sourcePath);

class ImportDialog : public QDialog {
    Q_OBJECT

public:
    ImportDialog(std::string sourcePath, std::function<void(const std::string&)> openAsProgram,
                 QWidget* parent);

    // The options as the controls stand.
    ImportOptions options() const;
    // The machine pauses at M0/M1 (its program pauses are on): they are kept. Converts again.
    void setKeepPauses(bool keep);
    // The machine stops for tool changes (its 换刀 is on): T/M6 are kept. Converts again.
    void setKeepToolChanges(bool keep);
    // The last conversion; its refusal is set when the program cannot be converted.
    const ImportResult& result() const { return result_; }
    // The report as the window shows it.
    QString reportText() const;
    // "保存并打开": writes the program to the output path and opens it; false (with the
    // reason in the report) when it cannot be written or the operator keeps an existing file
    // (asked first; the default answer keeps it).
    bool saveAndOpen();

private:
    void buildControls();
    void convert();
    void chooseOutput();
    void showError(const QString& text);
    bool mayWrite(const std::string& output);

    std::string sourcePath_;
    std::string source_;
    std::string readError_;
    std::function<void(const std::string&)> openAsProgram_;
    ImportResult result_;
    bool keepPauses_ = false;
    bool keepToolChanges_ = false;

    QDoubleSpinBox* chordBox_ = nullptr;
    QComboBox* unitsBox_ = nullptr;
    QCheckBox* toolHeightsSwitch_ = nullptr;
    QCheckBox* toolCodesSwitch_ = nullptr;  // M3/M5 kept for an output pin
    QDoubleSpinBox* toolUpBox_ = nullptr;
    QDoubleSpinBox* toolDownBox_ = nullptr;
    QLineEdit* outputBox_ = nullptr;
    QPlainTextEdit* reportView_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

// The File menu's "导入G代码…": asks for a source file, then shows the dialog over `parent`.
// Nothing happens when the file dialog is cancelled.
// `keepPauses`: the machine pauses at M0/M1 (see ImportOptions::keepPauses);
// `keepToolChanges`: it stops for M6 (see ImportOptions::keepToolChanges).
void runImportDialog(QWidget* parent, const std::function<void(const std::string&)>& openAsProgram,
                     bool keepPauses = false, bool keepToolChanges = false);

}  // namespace vorlath
