// A demonstration run for screenshots, not part of the product. Starts the controller as the
// program entry does (without the start-up picture), zooms out to 2 % and pans the origin to
// (140, 40) from the bottom-left as an operator would, then opens the program file named on
// the command line through the toolbar's open path and presses Start; the window stays
// open. Without a file name it shows the open-file dialog instead.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "app/application.h"
#include "ui/main_window/main_window.h"

namespace {

void panTo(vorlath::MainWindow& window, const char* scrollBar, int position) {
    auto* bar = window.findChild<QScrollBar*>(QString::fromUtf8(scrollBar));
    bar->setSliderPosition(position);
    bar->triggerAction(QAbstractSlider::SliderMove);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    vorlath::ApplicationOptions options;
    options.showSplash = [](QWidget*) {};
    vorlath::Application application(options);
    vorlath::MainWindow& window = application.mainWindow();
    if (argc > 1) {
        const std::string program =
            QFile::encodeName(QString::fromLocal8Bit(argv[1])).toStdString();
        window.setProgramFileChooser([program] { return std::optional<std::string>(program); });
    }
    QObject::connect(&window, &vorlath::MainWindow::startUpFinishedSignal, &window, [&] {
        for (int i = 0; i < 8; ++i)
            window.onToolbarButton(vorlath::ToolbarButtonId::ZoomOut);  // 10 % -> 2 %
        panTo(window, "横向滚动条1", 140);
        panTo(window, "纵向滚动条1", 40);
        QTimer::singleShot(100, &window, [&] {
            window.onToolbarButton(vorlath::ToolbarButtonId::Open);
            window.findChild<QPushButton*>(QStringLiteral("按钮7"))->click();
        });
    });
    application.start();
    return application.run();
}
