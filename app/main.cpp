// The program entry; returns when the main window is gone.
//
// Options (all off by default; for a machine dedicated to the controller):
//   --motion-cpu N       pin the motion thread to CPU N
//   --motion-fifo[=P]    run the motion thread under SCHED_FIFO at priority P (default 50);
//                        needs CAP_SYS_NICE or an rtprio limit. A busy-waiting FIFO thread
//                        is throttled by the kernel's real-time bandwidth limit
//                        (/proc/sys/kernel/sched_rt_runtime_us) unless that is lifted.
// The status bar shows what was granted.
//
//   --version            print the version and exit (before any window or display is needed)
//   --lang en|zh         the interface language, over the one chosen in the Help menu and the
//                        locale's (LC_ALL, LC_MESSAGES, LANG: English for en*, else Chinese)
//   --machine FILE       a simulated machine behind the simulated port: switches at its
//                        travel ends, a probe plate, an E-stop (see vorlath-sim --help)
#include <QApplication>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <variant>

#include "app/application.h"
#include "settings/kept_position.h"
#include "settings/settings_location.h"

namespace {

bool parseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Reads the real-time options; anything else is left to Qt.
vorlath::RealtimeRequest realtimeOptions(int argc, char* argv[]) {
    vorlath::RealtimeRequest request;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        int value = 0;
        if (arg == "--motion-cpu" && i + 1 < argc && parseInt(argv[i + 1], value) && value >= 0) {
            request.cpu = value;
            ++i;
        } else if (arg == "--motion-fifo") {
            request.fifo = true;
        } else if (arg.starts_with("--motion-fifo=") &&
                   parseInt(arg.substr(std::string_view("--motion-fifo=").size()), value)) {
            request.fifo = true;
            request.fifoPriority = value;
        }
    }
    return request;
}

// Reads --lang en|zh (or --lang=en); false, with a line on stderr, for a missing or unknown
// value.
bool languageOption(int argc, char* argv[], std::optional<vorlath::Language>& language) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::optional<std::string_view> value;
        if (arg == "--lang") {
            value = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
        } else if (arg.starts_with("--lang=")) {
            value = arg.substr(std::string_view("--lang=").size());
        }
        if (!value) continue;
        language = vorlath::languageNamed(*value);
        if (!language) {
            std::fprintf(stderr, "vorlath: --lang takes en or zh, not '%.*s'\n", int(value->size()),
                         value->data());
            return false;
        }
    }
    return true;
}

// Reads --machine FILE: a simulated machine behind the simulated port. False, with a line
// on stderr, when the file cannot be read or has a bad line.
bool machineOption(int argc, char* argv[], std::optional<vorlath::SimulatedMachineLayout>& layout) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--machine") continue;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "vorlath: --machine needs a file\n");
            return false;
        }
        auto loaded = vorlath::loadSimulatedMachine(argv[i + 1]);
        if (auto* message = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr, "vorlath: %s\n", message->c_str());
            return false;
        }
        layout = std::get<vorlath::SimulatedMachineLayout>(loaded);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::puts("vorlath " VORLATH_VERSION);
            return 0;
        }
    }
    std::optional<vorlath::Language> language;
    if (!languageOption(argc, argv, language)) return 2;
    vorlath::prepareQtPlatform();
    QApplication qtApplication(argc, argv);
    // The text lists are created empty with their owners; exitCleanUp runs when the
    // application object goes, after the event loop.
    vorlath::ApplicationOptions options;
    options.realtime = realtimeOptions(argc, argv);
    // What costs nothing, always: locked memory and, while motion runs, no deep idle states.
    options.realtime.lockMemory = true;
    options.holdCpuLatency = true;
    options.handleTerminationSignals = true;
    options.language = vorlath::chooseLanguage(
        language, vorlath::rememberedLanguage(vorlath::languageConfigPath()),
        vorlath::languageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                  std::getenv("LANG")));
    if (!machineOption(argc, argv, options.simulatedMachine)) return 2;
    const std::string userFolder =
        vorlath::userSettingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!userFolder.empty()) {
        options.keptPositionPath = userFolder + "/" + vorlath::kKeptPositionFileName;
    }
    vorlath::Application application(options);
    application.start();
    return application.run();
}
