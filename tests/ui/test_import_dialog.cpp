// The import window: its options drive the conversion and the report, "保存并打开" writes
// the program and opens it through the main window's usual open path.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "tests/ui/controller_fixture.h"
#include "tests/ui/modal_helpers.h"
#include "ui/import/import_dialog.h"

namespace vorlath {

namespace {

constexpr char kArcProgram[] = "G90\nG0 Z2\nG0 X10 Y0\nG1 Z-0.5\nG3 X-10 Y0 I-10 J0\nG0 Z2\nM30\n";
constexpr char kLaserProgram[] = "G21\nM3 S200\nG0 X5 Y5\nG1 X15\nM5\nG0 X0 Y0\nM2\n";
// Refused at line 3 of 6 (a pause between moves).
constexpr char kPauseProgram[] = "G21\nG0 X1\nM0\nG0 X2\nG0 X3\nM30\n";

// Returns an empty QString when the file cannot be opened. The QFile destructor closes it after
// fileName() is taken, so the text is on disk once the call returns.
QString writeFile(const QTemporaryDir& folder, const char* name, const char* text) {
    QFile file(folder.filePath(QString::fromUtf8(name)));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(text);
    return file.fileName();
}

// ImportDialog takes paths as std::string, so the QString goes through QFile::encodeName, the
// local file-name encoding.
std::string path(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace

class TestImportDialog : public QObject {
    Q_OBJECT

private slots:
    // A new chord tolerance converts again at once, with no button pressed. The default
    // tolerance's line count is kept as "fine", and a coarser 0.5 mm must give fewer output lines
    // because each chord spans more of the arc.
    void optionsConvertAgainAndTheReportFollows() {
        QTemporaryDir folder;
        const QString source = writeFile(folder, "part.nc", kArcProgram);
        ImportDialog dialog(path(source), nullptr, nullptr);
        auto* save = dialog.findChild<QPushButton*>(QStringLiteral("saveButton"));
        QVERIFY(save->isEnabled());
        QVERIFY(dialog.findChild<QComboBox*>(QStringLiteral("unitsBox"))->isEnabled());
        const int64_t fine = dialog.result().report.linesOut;
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("chordBox"))->setValue(0.5);
        QCOMPARE(dialog.result().report.chordMm, 0.5);
        QVERIFY(dialog.result().report.linesOut < fine);
        const QString report =
            dialog.findChild<QPlainTextEdit*>(QStringLiteral("reportView"))->toPlainText();
        QVERIFY2(report.contains(QStringLiteral("第5行 转换：G3 圆弧转为弦线；")),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("全文 转换：未注明G20或G21：按毫米读")),
                 qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("弦公差 0.5 mm")));
        // The output path defaults to the source's folder and base name with the extension .GC.
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("outputBox"))->text(),
                 folder.filePath(QStringLiteral("part.GC")));
    }

    void aLaserProgramNeedsToolHeights() {
        QTemporaryDir folder;
        ImportDialog dialog(path(writeFile(folder, "laser.gcode", kLaserProgram)), nullptr,
                            nullptr);
        auto* save = dialog.findChild<QPushButton*>(QStringLiteral("saveButton"));
        // The dialog converts in its constructor, so the laser program is already refused and Save
        // is off before any option is touched.
        QVERIFY(!save->isEnabled());
        QVERIFY(dialog.reportText().startsWith(QStringLiteral("拒绝：第2行：")));
        QVERIFY(!dialog.findChild<QDoubleSpinBox*>(QStringLiteral("toolUpBox"))->isEnabled());
        // Switching tool heights on converts again; the refusal lifts, Save comes on and the
        // height boxes become editable.
        dialog.findChild<QCheckBox*>(QStringLiteral("toolHeightsSwitch"))->setChecked(true);
        QVERIFY(save->isEnabled());
        QVERIFY(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("toolUpBox"))->isEnabled());
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("toolUpBox"))->setValue(-1.0);
        QVERIFY(!save->isEnabled());  // up below down
    }

    // saveAndOpen writes to the output box's path and hands that same path to the open callback;
    // the written bytes, read as Latin-1, must equal result().program.
    void saveWritesBesideTheSourceAndHandsThePathOver() {
        QTemporaryDir folder;
        const QString source = writeFile(folder, "part.nc", kArcProgram);
        std::string opened;
        ImportDialog dialog(
            path(source), [&](const std::string& p) { opened = p; }, nullptr);
        QVERIFY(dialog.saveAndOpen());
        QCOMPARE(QString::fromStdString(opened), folder.filePath(QStringLiteral("part.GC")));
        QFile written(folder.filePath(QStringLiteral("part.GC")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(written.readAll()),
                 QString::fromStdString(dialog.result().program));
    }

    void saveRefusesToReplaceTheSource() {
        QTemporaryDir folder;
        const QString source = writeFile(folder, "part.nc", kArcProgram);
        bool opened = false;
        ImportDialog dialog(
            path(source), [&](const std::string&) { opened = true; }, nullptr);
        // Pointing the output at the source itself must fail before anything is written or opened.
        dialog.findChild<QLineEdit*>(QStringLiteral("outputBox"))->setText(source);
        QVERIFY(!dialog.saveAndOpen());
        QVERIFY(!opened);
        QVERIFY(dialog.findChild<QPlainTextEdit*>(QStringLiteral("reportView"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("未保存：")));
    }

    // The units box is for files that state neither G20 nor G21: the report says so as data.
    void theUnitsBoxFollowsWhetherTheFileStatesItsUnits() {
        QTemporaryDir folder;
        ImportDialog unstated(path(writeFile(folder, "a.nc", "(G21 in a comment)\nG0 X1\n")),
                              nullptr, nullptr);
        QVERIFY(unstated.findChild<QComboBox*>(QStringLiteral("unitsBox"))->isEnabled());
        ImportDialog stated(path(writeFile(folder, "b.nc", "G0 X1\nG20\nG0 X2\n")), nullptr,
                            nullptr);
        QVERIFY(!stated.findChild<QComboBox*>(QStringLiteral("unitsBox"))->isEnabled());
    }

    // A refused file: the reason in the interface language, the tolerance in the field and
    // the lines of the whole file (not the line it stopped at).
    void aRefusalShowsTheToleranceInForceAndTheFilesLines() {
        QTemporaryDir folder;
        ImportDialog dialog(path(writeFile(folder, "pause.nc", kPauseProgram)), nullptr, nullptr);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("chordBox"))->setValue(0.02);
        const QString report = dialog.reportText();
        QVERIFY2(report.startsWith(QStringLiteral(
                     "拒绝：第3行：M0 暂停在程序中间：请在机床设置 → 暂停 中打开程序暂停（M0）\n\n"
                     "源文件 6 行，")),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("弦公差 0.02 mm")), qPrintable(report));
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("saveButton"))->isEnabled());
    }

    // On a machine that stops for tool changes the same dialog keeps them: the refusal that
    // named 换刀 gives way to the converted program.
    void aMachineWithToolChangeKeepsM6() {
        QTemporaryDir folder;
        ImportDialog dialog(path(writeFile(folder, "tools.nc", "G0 X1\nT2 M6\nG0 X2\n")), nullptr,
                            nullptr);
        QVERIFY(dialog.result().refusal);
        QVERIFY2(dialog.reportText().contains(QStringLiteral("换刀 中打开换刀（M6）")),
                 qPrintable(dialog.reportText()));
        dialog.setKeepToolChanges(true);
        QVERIFY(!dialog.result().refusal);
        // The converted text fills Y0 Z0 into every move, ends lines with CRLF and closes with M2.
        QCOMPARE(QString::fromStdString(dialog.result().program),
                 QStringLiteral("G0 X1 Y0 Z0\r\nT2 M6\r\nG0 X2 Y0 Z0\r\nM2\r\n"));
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("saveButton"))->isEnabled());
    }

    // Saving over an existing program asks first; the default answer keeps the old file.
    void anExistingProgramIsReplacedOnlyWhenTheOperatorSaysSo() {
        // Two rounds against one dialog. The first takes the question's default button and must
        // leave the old part.GC untouched with no open. The second answers replaceButton and must
        // overwrite the file and open it once.
        QTemporaryDir folder;
        const QString source = writeFile(folder, "part.nc", kArcProgram);
        const QString old = writeFile(folder, "part.GC", "G0 X1 Y1 Z1\r\nM2\r\n");
        int opened = 0;
        ImportDialog dialog(
            path(source), [&](const std::string&) { ++opened; }, nullptr);
        QString question, defaultButton;
        // The question box is modal and runs inside saveAndOpen, so its handler is registered
        // before the call.
        test::whenModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            defaultButton = box->defaultButton()->objectName();
            box->defaultButton()->click();
        });
        QVERIFY(!dialog.saveAndOpen());
        QVERIFY2(question.contains(old), qPrintable(question));
        QCOMPARE(defaultButton, QStringLiteral("keepButton"));
        QCOMPARE(opened, 0);
        QFile kept(old);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("G0 X1 Y1 Z1\r\nM2\r\n"));
        kept.close();
        QVERIFY(dialog.findChild<QPlainTextEdit*>(QStringLiteral("reportView"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("未保存：")));

        // The same dialog is saved again; it still holds the converted program from the first
        // round.
        test::whenModal<QMessageBox>([](QMessageBox* box) { test::click(box, "replaceButton"); });
        QVERIFY(dialog.saveAndOpen());
        QCOMPARE(opened, 1);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(kept.readAll()),
                 QString::fromStdString(dialog.result().program));
    }

    // File → 导入G代码…: choose the source, save and open; the controller then has the
    // converted program open exactly as if it had been opened with 打开(&O).
    void fromTheFileMenuTheProgramOpens() {
        // Runs against the full controller. The file menu item opens two modal windows in turn,
        // the file chooser and then the import dialog, and a handler is queued for each before
        // trigger() runs them.
        test::Controller controller;
        QVERIFY(controller.start());
        const QString source = controller.writeProgram("part.nc", kArcProgram);
        QAction* importItem = controller.menuItem("文件(&F)", "导入G代码…");
        QVERIFY(importItem != nullptr);
        // The open-file dialog comes first; accept is protected in QFileDialog, a slot in QDialog.
        test::whenModal<QDialog>([&](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files != nullptr);
            files->selectFile(source);
            dialog->accept();
        });
        test::whenModal<ImportDialog>(
            [](ImportDialog* dialog) { test::click(dialog, "saveButton"); });
        importItem->trigger();
        const QString converted = controller.folder.filePath(QStringLiteral("part.GC"));
        // 编辑框7 and the window title both show the converted .GC path, not the chosen .nc source,
        // as after 打开(&O).
        QCOMPARE(controller.find<QLineEdit>("编辑框7")->text(), converted);
        QVERIFY(controller.window().windowTitle().endsWith(converted));
        // lineNumber 1 is where an opened program stands when the usual open path has loaded it.
        QCOMPARE(controller.machine().state.lineNumber, 1);
    }
};

}  // namespace vorlath

// QTEST_MAIN sits outside the namespace, so the test class is named in full.
QTEST_MAIN(vorlath::TestImportDialog)
#include "test_import_dialog.moc"
