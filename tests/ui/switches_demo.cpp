// A demonstration of the switches for screenshots, not part of the product. Starts the
// controller over the CNC.ini beside the executable with the simulated machine named on the
// command line, then either
//   limit FILE     types "G0 X250" into the entry box and presses Enter: the X switch at the
//                  machine's travel end stops the move (the window stays open);
//   inputs FILE    presses the simulated machine's E-stop and opens the port test window.
// ../shared/tools/screenshot.sh OUT.png 8 build/vorlath-demo-switches limit MACHINE.txt
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string_view>
#include <variant>

#include "app/application.h"
#include "ui/main_window/main_window.h"

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: vorlath-demo-switches limit|inputs MACHINE.txt\n");
        return 2;
    }
    const std::string_view mode = argv[1];
    auto layout = vorlath::loadSimulatedMachine(argv[2]);
    if (auto* message = std::get_if<std::string>(&layout)) {
        std::fprintf(stderr, "%s\n", message->c_str());
        return 2;
    }
    vorlath::ApplicationOptions options;
    options.showSplash = [](QWidget*) {};
    options.router.tryHardware = false;
    options.simulatedMachine = std::get<vorlath::SimulatedMachineLayout>(layout);
    vorlath::Application application(options);
    vorlath::MainWindow& window = application.mainWindow();
    QObject::connect(&window, &vorlath::MainWindow::startUpFinishedSignal, &window, [&] {
        QTimer::singleShot(300, &window, [&] {
            if (mode == "inputs") {
                application.simulatedMachine()->pressEStop(true);
                QTimer::singleShot(300, &window, [&] {
                    for (QAction* menu : window.menuBar()->actions()) {
                        if (menu->text() != QStringLiteral("设置(&S)")) continue;
                        menu->menu()->actions().at(1)->trigger();  // 端口测试…
                    }
                });
                return;
            }
            auto* entry = window.findChild<QLineEdit*>(QStringLiteral("编辑框2"));
            entry->setFocus();
            QTest::keyClicks(entry, QStringLiteral("G0 X250"));
            QTest::keyClick(entry, Qt::Key_Return);
        });
    });
    application.start();
    return application.run();
}
