// Huge-line harness: what one very long program line costs the controller. Writes a program
// of one G0 line padded with spaces to `--mb` MiB (default 100) and an M2 line, then, in the
// real controller with its window on screen, opens it from the toolbar, presses Start and
// waits for the run to end. The steps run on a virtual clock, so the figures are the cost
// of reading, keeping, showing and interpreting the line, not machining time.
//
// Prints one JSON object: the file's size, the process's resident memory before the open,
// its peak (VmHWM) and what it keeps afterwards, the peak beyond the start as a multiple of
// the file's size, the time from Start to the run's end, and the longest stall of the
// window's event loop (a 10 ms timer's largest gap) from the open to the end.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/application.h"
#include "platform/simulated_port.h"
#include "platform/virtual_counter.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/main_window/toolbar_button_id.h"

namespace vorlath {
namespace {

// A line of /proc/self/status in bytes ("VmHWM:   123 kB").
int64_t statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t keyLength = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, keyLength, key) == 0) {
            return std::atoll(line.c_str() + keyLength + 1) * 1024;
        }
    }
    return -1;
}

bool writeProgram(const std::string& path, int64_t bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const std::string head = "G0 X1 Y1";
    std::fwrite(head.data(), 1, head.size(), f);
    std::string spaces(1 << 20, ' ');
    for (int64_t left = bytes - static_cast<int64_t>(head.size()); left > 0;) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<int64_t>(left, static_cast<int64_t>(spaces.size())));
        std::fwrite(spaces.data(), 1, n, f);
        left -= static_cast<int64_t>(n);
    }
    std::fputs("\r\nM2\r\n", f);
    return std::fclose(f) == 0;
}

void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace
}  // namespace vorlath

int main(int argc, char** argv) {
    using namespace vorlath;
    int64_t mib = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mb") == 0 && i + 1 < argc) mib = std::atoll(argv[++i]);
    }
    QApplication qt(argc, argv);
    QTemporaryDir folder;
    const std::string program = folder.filePath(QStringLiteral("HUGE.GC")).toStdString();
    if (!writeProgram(program, mib << 20)) {
        std::fprintf(stderr, "huge_line: cannot write %s\n", program.c_str());
        return 2;
    }
    QFile::copy(QStringLiteral(VORLATH_SAMPLE_INI), folder.filePath(QStringLiteral("CNC.ini")));

    SimulatedPort port;
    VirtualCounter clock;
    ApplicationOptions options;
    options.programFolder = folder.path().toStdString();
    options.port = &port;
    options.counter = &clock;
    options.showSplash = [](QWidget*) {};
    Application app(options);
    app.start();
    MainWindow& window = app.mainWindow();
    while (!window.startUpFinished() || window.motionBusy()) settle(10);
    window.setProgramFileChooser([program] { return std::optional<std::string>(program); });
    settle(200);

    const int64_t before = statusBytes("VmRSS");
    QElapsedTimer sinceTick;
    int64_t longestStallMs = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStallMs = std::max<int64_t>(longestStallMs, sinceTick.restart());
    });
    int64_t runMs = 0;
    QTimer::singleShot(0, &window, [&] {
        sinceTick.start();
        ticker.start();
        window.onToolbarButton(ToolbarButtonId::Open);  // the chooser gives the program
        QElapsedTimer run;
        run.start();
        window.findChild<QPushButton*>(QStringLiteral("按钮7"))->click();
        while (window.motionBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        runMs = run.elapsed();
        settle(300);  // the last frame
        ticker.stop();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    const auto fileBytes = static_cast<int64_t>(std::filesystem::file_size(program));
    const int64_t peak = statusBytes("VmHWM");
    const int64_t after = statusBytes("VmRSS");
    std::printf(
        "{\"fileBytes\": %lld, \"rssBeforeBytes\": %lld, \"peakBytes\": %lld, "
        "\"rssAfterBytes\": %lld, \"peakBeyondStartPerFileByte\": %.2f, "
        "\"keptBeyondStartPerFileByte\": %.2f, \"runMs\": %lld, \"longestStallMs\": %lld, "
        "\"entryBytes\": %zu}\n",
        static_cast<long long>(fileBytes), static_cast<long long>(before),
        static_cast<long long>(peak), static_cast<long long>(after),
        static_cast<double>(peak - before) / static_cast<double>(fileBytes),
        static_cast<double>(after - before) / static_cast<double>(fileBytes),
        static_cast<long long>(runMs), static_cast<long long>(longestStallMs),
        window.findChild<RawLineEdit*>(QStringLiteral("编辑框2"))->rawText().size());
    return 0;
}
