// A demonstration for screenshots, not part of the product. Starts the controller without
// the start-up picture, opens the program file named on the command line and waits for its
// check, then, by the mode given first:
//   list  opens the warning list and chooses its second entry;
//   run   presses Start at the start-up zoom, with the preview under the live drawing;
//   fit   fits the view to the preview (Ctrl+F) and presses Start.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTimer>

#include "app/application.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/program_check_panel.h"
#include "ui/main_window/warning_list_dialog.h"

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const std::string program = QFile::encodeName(QString::fromLocal8Bit(argv[2])).toStdString();
    vorlath::ApplicationOptions options;
    options.showSplash = [](QWidget*) {};
    vorlath::Application application(options);
    vorlath::MainWindow& window = application.mainWindow();
    window.setProgramFileChooser([program] { return std::optional<std::string>(program); });
    vorlath::ProgramCheckPanel& check = window.programCheck();
    QObject::connect(&check, &vorlath::ProgramCheckPanel::checkFinished, &window, [&, mode] {
        if (mode == QStringLiteral("list")) {
            if (vorlath::WarningListDialog* list = check.openWarningList()) {
                list->move(window.x() + 330, window.y() + 140);
                list->choose(1);
            }
            return;
        }
        if (mode == QStringLiteral("fit")) check.fitView();
        window.findChild<QAbstractButton*>(QStringLiteral("按钮7"))->click();
    });
    QObject::connect(&window, &vorlath::MainWindow::startUpFinishedSignal, &window, [&] {
        QTimer::singleShot(100, &window,
                           [&] { window.onToolbarButton(vorlath::ToolbarButtonId::Open); });
    });
    application.start();
    return application.run();
}
