// The INI reader and a load -> save -> load round trip of CNC.ini over arbitrary files.
//
// Input layout (FuzzedDataProvider): the last bytes pick the fifteen texts to save and the
// system call that fails during the first save; the rest is the file's bytes.
//
// Checks: reading never fails on existing bytes; the load finds the section exactly when
// the section list holds its name and then stores toNumber of each item, else changes
// nothing; a load without a refusal gives settings that hold every guard of the keys after
// the fifteen, and a refusal names a key and why; a save interrupted by any failing call leaves the
// old bytes and no temporary file; a completed save reads back as the saved values, adds the
// section only when it was missing, keeps the other sections' items, and saving the same texts
// again changes no byte.
#include <errno.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/numbers.h"
#include "fuzz/fuzz_settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "settings/settings_file.h"

namespace {

using namespace vorlath;
using fuzz::SettingsTexts;
using test::folderEntries;
using test::readBytes;

// Texts a settings window, or someone editing by hand, could hand the writer.
const SettingsTexts& hostileTexts() {
    static const SettingsTexts texts = {"\r\n12",
                                        "1\r2",
                                        "  \"7\"  ",
                                        "'5",
                                        "[x]",
                                        "=3",
                                        ";9",
                                        "#4",
                                        "\xB6\xCB",
                                        "\xE7\xAB\xAF",
                                        std::string("4\0"
                                                    "2",
                                                    3),
                                        "-0",
                                        "1e309",
                                        std::string(300, '9'),
                                        "\t"};
    return texts;
}

// A load refuses exactly what would break a guard: without a refusal, no output pin on an
// axis's pin, no role twice, every travel in its range, no back-off or retract beyond it.
void checkGuards(const SettingsFile& file, const PortSettings& s, bool hasSection) {
    if (file.refusal) {
        FUZZ_CHECK(hasSection && !file.refusal->key.empty() && !file.refusal->reason.empty());
        return;
    }
    if (!hasSection) return;
    const IoSettings& io = s.io;
    for (int a = 0; a < kAxisCount && isOutputPin(io.outputPin); ++a) {
        FUZZ_CHECK(io.outputPin != s.axis[a].stepPin && io.outputPin != s.axis[a].dirPin);
    }
    for (int i = 0; i < kInputPinCount; ++i) {
        for (int j = 0; j < i; ++j) {
            FUZZ_CHECK(io.inputs[i].role == InputRole::None ||
                       io.inputs[i].role != io.inputs[j].role);
        }
    }
    for (int a = 0; a < kAxisCount; ++a) {
        FUZZ_CHECK(io.homing.maxTravelMm[a] > 0.0f && io.homing.maxTravelMm[a] <= 10000.0f);
    }
    for (const char letter : std::string_view(io.homing.order)) {
        const auto a = std::string_view("XYZ").find(letter);
        FUZZ_CHECK(a != std::string_view::npos);
        FUZZ_CHECK(io.homing.backOffMm <= io.homing.maxTravelMm[a]);
    }
    FUZZ_CHECK(io.probe.retractMm >= 0.0f && io.probe.retractMm <= io.homing.maxTravelMm[2]);
}

const SettingsTexts& pickTexts(uint8_t selector) {
    if (selector % 4 == 3) return hostileTexts();
    return fuzz::pickSettingsTexts(selector % 4 == 2 ? 2 : selector % 2);  // sample, coarse, empty
}

// The number a saved text loads back as: the writer turns line breaks into blanks, the
// reader drops blanks around the value and one pair of matching quotes.
int32_t loadedValueOf(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    text.erase(0, first);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return truncateToInt32(toNumber(text));
}

int32_t fieldOf(const PortSettings& s, int key) {
    if (key == 0) return s.portAddress;
    if (key == 13) return s.maxFeedSpeed;
    if (key == 14) return s.maxMillingSpeed;
    const AxisSettings& axis = s.axis[(key - 1) / 4];
    const int32_t fields[4] = {axis.stepPin, axis.dirPin, axis.invert, axis.pulsesPerMm};
    return fields[(key - 1) % 4];
}

// The items of the fifteen key names in every section but the settings section. A file
// whose last line ends in a lone CR reads that CR as part of the last value; once a save
// appends a line feed behind it, it is a CRLF. The bytes are the same, so the CR at the
// end of a value is left out of the comparison.
using Snapshot = std::vector<std::tuple<std::string, std::string_view, std::string>>;
Snapshot otherSectionItems(const IniDocument& doc, const std::vector<std::string>& names) {
    Snapshot items;
    for (std::size_t i = 0; i < names.size() && i < 8; ++i) {
        if (names[i] == fuzz::kSectionGbk) continue;
        for (std::string_view key : fuzz::kKeysGbk) {
            std::string value = doc.item(names[i], key);
            if (!value.empty() && value.back() == '\r') value.pop_back();
            items.emplace_back(names[i], key, std::move(value));
        }
    }
    return items;
}

// Failing versions of the writer's system calls: call number `failAt` of `which` fails
// (0 write, 1 fsync, 2 close, 3 rename). Writes go out in pieces of at most 16 bytes so a
// file needs many of them.
struct Injection {
    int which = 0;
    int failAt = 0;
    int counts[4] = {};
    bool failed = false;
    bool failsNow(int call) {
        if (call != which || counts[call]++ != failAt) return false;
        failed = true;
        return true;
    }
};

FileWriteCalls failingCalls(Injection& injection) {
    FileWriteCalls calls;
    calls.write = [&injection](int fd, const void* data, std::size_t size) -> ssize_t {
        if (injection.failsNow(0)) return errno = ENOSPC, -1;
        return ::write(fd, data, std::min<std::size_t>(size, 16));
    };
    calls.fsync = [&injection](int fd) {
        if (injection.failsNow(1)) return errno = EIO, -1;
        return ::fsync(fd);
    };
    calls.close = [&injection](int fd) {
        const int result = ::close(fd);  // released even when it reports failure
        if (injection.failsNow(2)) return errno = EIO, -1;
        return result;
    };
    calls.rename = [&injection](const char* from, const char* to) {
        if (injection.failsNow(3)) return errno = EXDEV, -1;
        return ::rename(from, to);
    };
    return calls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const SettingsTexts& texts = pickTexts(provider.ConsumeIntegral<uint8_t>());
    Injection injection;
    injection.which = provider.ConsumeIntegralInRange<int>(0, 3);
    injection.failAt = provider.ConsumeIntegralInRange<int>(0, 255);
    const std::string old = provider.ConsumeRemainingBytesAsString();

    const std::string& folder = fuzz::scratchFolder();
    const std::string path = folder + "/CNC.ini";
    fuzz::writeWholeFile(path, old);

    // Reading.
    const IniFileRead read = readIniFile(path);
    FUZZ_CHECK(read.state == IniFileState::Read);
    FUZZ_CHECK(read.document.bytes() == old);
    const std::vector<std::string> names = read.document.sectionNames();
    FUZZ_CHECK(names == listIniSectionNames(path));
    const bool hasSection = std::find(names.begin(), names.end(), fuzz::kSectionGbk) != names.end();
    const Snapshot othersBefore = otherSectionItems(read.document, names);

    SettingsFile file;
    file.programFolder = folder;
    PortSettings loaded = fuzz::settingsFromTexts(hostileTexts());  // a recognisable "before"
    const PortSettings untouched = loaded;
    FUZZ_CHECK(loadPortSettings(file, loaded) == hasSection);
    checkGuards(file, loaded, hasSection);
    for (int k = 0; k < kSettingsKeyCount; ++k) {
        const int32_t expected = hasSection ? truncateToInt32(toNumber(read.document.item(
                                                  fuzz::kSectionGbk, fuzz::kKeysGbk[k])))
                                            : fieldOf(untouched, k);
        FUZZ_CHECK(fieldOf(loaded, k) == expected);
    }

    // An interrupted save keeps the old bytes; an uninterrupted one gives the clean result.
    {
        const FileWriteCalls previous = setFileWriteCalls(failingCalls(injection));
        savePortSettings(file, texts);
        setFileWriteCalls(previous);
    }
    const std::string afterInjected = readBytes(path);
    FUZZ_CHECK(folderEntries(folder) == std::vector<std::string>{"CNC.ini"});
    if (injection.failed) FUZZ_CHECK(afterInjected == old);
    fuzz::writeWholeFile(path, old);
    savePortSettings(file, texts);
    const std::string saved = readBytes(path);
    FUZZ_CHECK(afterInjected == old || afterInjected == saved);
    FUZZ_CHECK(folderEntries(folder) == std::vector<std::string>{"CNC.ini"});

    // The saved values load back; the other sections are as they were.
    PortSettings reloaded;
    FUZZ_CHECK(loadPortSettings(file, reloaded));
    for (int k = 0; k < kSettingsKeyCount; ++k)
        FUZZ_CHECK(fieldOf(reloaded, k) == loadedValueOf(texts[k]));
    std::vector<std::string> expectedNames = names;
    if (!hasSection) expectedNames.emplace_back(fuzz::kSectionGbk);
    const IniFileRead after = readIniFile(path);
    FUZZ_CHECK(after.document.sectionNames() == expectedNames);
    FUZZ_CHECK(otherSectionItems(after.document, names) == othersBefore);

    // Saving the same texts again touches nothing; another save and back gives the same bytes.
    savePortSettings(file, texts);
    FUZZ_CHECK(readBytes(path) == saved);
    savePortSettings(file, fuzz::pickSettingsTexts(0));
    savePortSettings(file, texts);
    FUZZ_CHECK(readBytes(path) == saved);
    return 0;
}
