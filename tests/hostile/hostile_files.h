// Helpers of the hostile-input tests: scratch folders, whole files, CNC.ini texts built
// from the GBK key names, filler bytes, and vorlath-sim run as a child process with a
// deadline.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/settings_keys_gbk.h"
#include "tests/support/temp_files.h"

namespace vorlath::hostile {

using test::cncIni;
using test::itemLine;
using test::readBytes;
using test::sectionHeader;
using test::SettingsTexts;
using test::writeBytes;

// A scratch folder named vorlath-hostile-XXXXXX, removed with everything in it.
class TempFolder : public test::TempFolder {
public:
    TempFolder() : test::TempFolder("vorlath-hostile-") {}
};

// File content given compactly: `head`, then `fillBytes` copies of `fill`, then `tail`.
// The 10 MB cases are expanded only when their test runs: every test runs in a process of
// its own, and each would otherwise build and copy all of them first.
struct Content {
    Content(std::string bytes) : head(std::move(bytes)) {}  // NOLINT: plain bytes
    Content(const char* bytes) : head(bytes) {}             // NOLINT
    Content(std::string before, std::size_t count, char filler, std::string after)
        : head(std::move(before)), fillBytes(count), fill(filler), tail(std::move(after)) {}

    std::string bytes() const {
        std::string out;
        out.reserve(head.size() + fillBytes + tail.size());
        out.append(head).append(fillBytes, fill).append(tail);
        return out;
    }

    std::string head;
    std::size_t fillBytes = 0;
    char fill = 0;
    std::string tail;
};

// The sample machine: port 888, pins 2..7, invert 0, 400 pulses per mm, speeds 600/300.
inline const SettingsTexts kSampleTexts = {"888", "2", "3", "0", "400", "4",   "5",  "0",
                                           "400", "6", "7", "0", "400", "600", "300"};

// 10 MB: a line no editor would make, far beyond any buffer of a reader.
inline constexpr std::size_t kHugeLine = 10 * 1024 * 1024;

// The bytes 0..255 without those of `excluded`, `repeats` times over.
inline std::string bytesWithout(std::string_view excluded, int repeats) {
    std::string bytes;
    for (int r = 0; r < repeats; ++r) {
        for (int b = 0; b < 256; ++b) {
            if (excluded.find(static_cast<char>(b)) == std::string_view::npos) {
                bytes += static_cast<char>(b);
            }
        }
    }
    return bytes;
}

// What a child process did: its exit status, or that a signal or the deadline ended it.
struct ProcessResult {
    int exitStatus = -1;  // valid when exited
    bool exited = false;
    bool timedOut = false;
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs `program` with `args`, stdout and stderr into files of `folder`. A child still
// running after `deadline` is killed and reported as timed out: a hang fails the case
// instead of stalling the test run.
inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                                const TempFolder& folder,
                                std::chrono::seconds deadline = std::chrono::seconds(60)) {
    const std::string outPath = folder.file("stdout.txt");
    const std::string errPath = folder.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.exited = !result.timedOut && WIFEXITED(status);
    if (result.exited) result.exitStatus = WEXITSTATUS(status);
    if (!result.timedOut && WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = readBytes(outPath);
    result.err = readBytes(errPath);
    return result;
}

// The three integers of a JSON key such as "position": [400, 0, -12]; nothing when absent.
inline std::optional<std::array<int64_t, 3>> jsonTriple(const std::string& json,
                                                        const std::string& key) {
    const std::regex pattern("\"" + key + "\": \\[(-?\\d+), (-?\\d+), (-?\\d+)\\]");
    std::smatch match;
    if (!std::regex_search(json, match, pattern)) return std::nullopt;
    return std::array<int64_t, 3>{std::stoll(match[1]), std::stoll(match[2]), std::stoll(match[3])};
}

inline std::optional<int64_t> jsonInteger(const std::string& json, const std::string& key) {
    const std::regex pattern("\"" + key + "\": (-?\\d+)");
    std::smatch match;
    if (!std::regex_search(json, match, pattern)) return std::nullopt;
    return std::stoll(match[1]);
}

}  // namespace vorlath::hostile
