// A demonstration run for screenshots: starts the controller as the program entry does
// (without the start-up picture), zooms out to 2 % and pans the origin to (140, 40) from the
// bottom-left as an operator would, opens the program file named on the command line through
// the toolbar's open path, presses Start, and keeps the window open afterwards. Not part of
// the product.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "app/application.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc < 2) return 2;
    const std::string program = QFile::encodeName(QString::fromLocal8Bit(argv[1])).toStdString();
    vorlath::ApplicationOptions options;
    options.showSplash = [](QWidget*) {};
    vorlath::Application application(options);
    vorlath::MainWindow& window = application.mainWindow();
    window.setProgramFileChooser([program] { return std::optional<std::string>(program); });
    QObject::connect(&window, &vorlath::MainWindow::startUpFinishedSignal, &window, [&window] {
        for (int i = 0; i < 8; ++i) window.onToolbarButton(4);  // 10 % -> 2 %
        const auto pan = [&window](const char* name, int position) {
            auto* bar = window.findChild<QScrollBar*>(QString::fromUtf8(name));
            bar->setSliderPosition(position);
            bar->triggerAction(QAbstractSlider::SliderMove);
        };
        pan("横向滚动条1", 140);
        pan("纵向滚动条1", 40);
        window.onToolbarButton(0);
        QTimer::singleShot(100, &window, [&window] {
            window.findChild<QPushButton*>(QStringLiteral("按钮7"))->click();
        });
    });
    application.start();
    return application.run();
}
