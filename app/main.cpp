// The program entry: no arguments; returns when the main window is gone.
#include <QApplication>

#include "app/application.h"

int main(int argc, char* argv[]) {
    vorlath::prepareQtPlatform();
    QApplication qtApplication(argc, argv);
    // The text lists are created empty with their owners; exitCleanUp runs when the
    // application object goes, after the event loop.
    vorlath::Application application;
    application.start();
    return application.run();
}
