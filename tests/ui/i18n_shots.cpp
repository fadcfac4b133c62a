// Saves a picture of every window in the chosen language (default English) to a folder, for
// checking the layout by eye: i18n_shots OUT_FOLDER [en|zh]. Runs under any Qt platform,
// offscreen included. Not a test: it asserts nothing.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <string>

#include "tests/ui/controller_fixture.h"
#include "tests/ui/modal_helpers.h"
#include "ui/import/import_dialog.h"
#include "ui/main_window/warning_list_dialog.h"
#include "ui/settings/machine_settings_dialog.h"
#include "ui/windows/help_window.h"
#include "ui/windows/language.h"
#include "ui/windows/splash_window.h"

using namespace vorlath;

namespace {

QString gFolder;

void save(QWidget* widget, const char* name) {
    widget->grab().save(QDir(gFolder).filePath(QString::fromLatin1(name) + ".png"));
}

// Opens the modal window that `trigger` opens and saves it as `name`.
template <typename T>
void saveModal(const char* name, const std::function<void()>& trigger) {
    test::whenModal<T>([name](T* window) {
        QTest::qWait(200);
        save(window, name);
    });
    trigger();
}

QAction* itemByIndex(MainWindow& window, int menu, int item) {
    return window.menuBar()->actions().at(menu)->menu()->actions().at(item);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    gFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(gFolder);
    const Language language = languageNamed(argc > 2 ? argv[2] : "en").value_or(Language::English);
    test::Controller c({.language = language});
    c.start();
    c.chooseFile(QStringLiteral(VORLATH_DIALECT_PROGRAM));
    itemByIndex(c.window(), 0, 0)->trigger();  // File → Open: the program check runs
    QTest::qWait(1500);
    save(&c.window(), "main");

    saveModal<QDialog>("settings", [&] { itemByIndex(c.window(), 2, 0)->trigger(); });
    test::whenModal<QDialog>([](QDialog* settings) {
        // A value no machine uses: the field turns red and the note says why.
        settings->findChild<QLineEdit*>(QStringLiteral("编辑框2"))->setText(QStringLiteral("0"));
        QTest::qWait(200);
        save(settings, "settings_bad_value");
    });
    itemByIndex(c.window(), 2, 0)->trigger();
    test::whenModal<QDialog>([](QDialog* settings) {
        // A text that is no number: Save refuses it and the note under the buttons says why.
        settings->findChild<QLineEdit*>(QStringLiteral("编辑框2"))->setText(QStringLiteral("abc"));
        test::click(settings, "按钮1");
        QTest::qWait(200);
        save(settings, "settings_not_a_number");
    });
    itemByIndex(c.window(), 2, 0)->trigger();
    test::whenModal<QDialog>([](QDialog* settings) {
        test::whenModal<MachineSettingsDialog>([](MachineSettingsDialog* machine) {
            for (int i = 0; i < machine->tabs()->count(); ++i) {
                machine->tabs()->setCurrentIndex(i);
                QTest::qWait(200);
                save(machine, ("machine_settings_" + std::to_string(i)).c_str());
            }
        });
        test::click(settings, "机床设置按钮");
    });
    itemByIndex(c.window(), 2, 0)->trigger();
    saveModal<QDialog>("port_test", [&] { itemByIndex(c.window(), 2, 1)->trigger(); });
    saveModal<QDialog>("about", [&] { itemByIndex(c.window(), 4, 3)->trigger(); });
    saveModal<QDialog>("support", [&] { c.find<QAbstractButton>("按钮9")->click(); });
    saveModal<QMessageBox>("language", [&] { itemByIndex(c.window(), 4, 1)->trigger(); });
    saveModal<QMessageBox>("danger_confirm", [&] { c.find<QAbstractButton>("按钮7")->click(); });

    itemByIndex(c.window(), 4, 0)->trigger();  // Help → Help, not modal
    QTest::qWait(300);
    if (auto* help = c.window().findChild<HelpWindow*>()) save(help, "help");

    ImportDialog import(
        VORLATH_DIALECT_PROGRAM, [](const std::string&) {}, &c.window());
    import.show();
    QTest::qWait(300);
    save(&import, "import");

    // A refused source: the reason and line first, then the file's lines and the tolerance.
    QTemporaryDir scratch;
    const auto writeScratch = [&scratch](const char* name, const char* text) {
        QFile file(scratch.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly)) file.write(text);
        return QFile::encodeName(file.fileName()).toStdString();
    };
    ImportDialog refused(
        writeScratch("pause.nc", "G21\nG0 Z2\nG0 X10\nM0\nG0 X20\nG0 Z0\nM30\n"),
        [](const std::string&) {}, &c.window());
    refused.show();
    QTest::qWait(300);
    save(&refused, "import_refused");

    // Saving over an existing program asks first.
    writeScratch("part.GC", "M2\r\n");
    ImportDialog overwrite(
        writeScratch("part.nc", "G21\nG0 X1 Y1\nM30\n"), [](const std::string&) {}, &c.window());
    overwrite.show();
    saveModal<QMessageBox>("import_overwrite", [&] { overwrite.saveAndOpen(); });
    QTest::qWait(100);
    save(&overwrite, "import_kept");

    WarningListDialog warnings(VORLATH_DIALECT_PROGRAM, {{4, WarningCode::Arc}},
                               {{1, WarningCode::FeedIgnored}}, nullptr);
    warnings.show();
    warnings.choose(1);
    QTest::qWait(100);
    save(&warnings, "warning_list");

    SplashWindow splash(&c.window());
    splash.show();
    QTest::qWait(300);
    save(&splash, "splash");
    return 0;
}
