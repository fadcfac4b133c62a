// A demonstration for screenshots, not part of the product. Starts the controller (no
// start-up picture), zooms out to 4 %, opens the program named on the command line and:
//   pause FILE  runs it, pauses after a few seconds, lifts Z and jogs X away: the window then
//               shows the paused run and its way back;
//   line N FILE asks to run from line N: the window shows the approach and the question;
//   change FILE runs it (on a machine with tool change): the window shows the run waiting
//               at the program's first M6.
// "en" anywhere before FILE shows the window in English.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <string_view>

#include "app/application.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/program_check_panel.h"

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const int line = mode == QStringLiteral("line") && argc > 3 ? std::atoi(argv[2]) : 0;
    const std::string program =
        QFile::encodeName(QString::fromLocal8Bit(argv[argc - 1])).toStdString();
    vorlath::ApplicationOptions options;
    options.showSplash = [](QWidget*) {};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "en") options.language = vorlath::Language::English;
    }
    vorlath::Application application(options);
    vorlath::MainWindow& window = application.mainWindow();
    window.setProgramFileChooser([program] { return std::optional<std::string>(program); });
    QObject::connect(&window, &vorlath::MainWindow::startUpFinishedSignal, &window, [&] {
        // After the start-up's port claim has ended (an open is refused while it runs), the
        // program is opened and, once checked, fitted into the view.
        QTimer::singleShot(300, &window,
                           [&] { window.onToolbarButton(vorlath::ToolbarButtonId::Open); });
        QTimer::singleShot(1200, &window, [&] {
            window.programCheck().fitView();
            if (line == 0) window.findChild<QPushButton*>(QStringLiteral("按钮7"))->click();
        });
        if (line > 0) {
            QTimer::singleShot(2000, &window, [&] { window.runFromLine(line); });
            return;
        }
        if (mode == QStringLiteral("change")) return;
        QTimer::singleShot(5500, &window, [&] { window.pauseMotion(); });
        QTimer::singleShot(6500, &window,
                           [&] { application.session().jog(vorlath::AxisId::Z, +1, 3.0f); });
        QTimer::singleShot(7500, &window,
                           [&] { application.session().jog(vorlath::AxisId::X, -1, 8.0f); });
    });
    application.start();
    return application.run();
}
