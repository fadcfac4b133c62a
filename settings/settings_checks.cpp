// The range of each checked key, and the checks over the typed texts.
#include "settings/settings_checks.h"

#include <algorithm>

#include "core/numbers.h"
#include "settings/settings_file.h"

namespace vorlath {

namespace {

// The values a key accepts, with both ends included.
struct Range {
    SettingsKey key;
    int32_t low;
    int32_t high;
};

constexpr int32_t kMaxIoAddress = 0xFFFF;  // the I/O space of a PC
constexpr int32_t kMaxPerMm = 100000;      // pulses per mm, and speeds in mm/min

// The invert keys have no row here and so are never checked. Row order does not matter because the
// problems are sorted afterwards.
constexpr Range kRanges[] = {
    {SettingsKey::PortAddress, 0, kMaxIoAddress},
    {SettingsKey::XStepPin, 2, 9},
    {SettingsKey::XDirPin, 2, 9},
    {SettingsKey::XPulsesPerMm, 1, kMaxPerMm},
    {SettingsKey::YStepPin, 2, 9},
    {SettingsKey::YDirPin, 2, 9},
    {SettingsKey::YPulsesPerMm, 1, kMaxPerMm},
    {SettingsKey::ZStepPin, 2, 9},
    {SettingsKey::ZDirPin, 2, 9},
    {SettingsKey::ZPulsesPerMm, 1, kMaxPerMm},
    {SettingsKey::MaxFeedSpeed, 1, kMaxPerMm},
    {SettingsKey::MaxMillingSpeed, 1, kMaxPerMm},
};

// An empty text, or one made only of spaces and tabs, counts as blank.
bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

PortSettings settingsFromTexts(const std::array<std::string, kSettingsKeyCount>& texts) {
    PortSettings settings;
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        // Each text is read as the loader reads the fifteen: its leading number, truncated to
        // int32.
        portSettingsField(settings, i) = truncateToInt32(toNumber(texts[std::size_t(i)]));
    }
    return settings;
}

std::vector<SettingsProblem> checkSettingsTexts(
    const std::array<std::string, kSettingsKeyCount>& texts) {
    const PortSettings settings = settingsFromTexts(texts);
    std::vector<SettingsProblem> problems;
    for (int key = 0; key < kSettingsKeyCount; ++key) {
        const std::string& text = texts[std::size_t(key)];
        // First pass: a non-blank text that does not begin with a number is reported with the text
        // as typed.
        if (blank(text) || beginsWithNumber(text)) continue;
        problems.push_back({SettingsKey(key), SettingsProblemCode::NotANumber, 0, 0, 0, text});
    }
    for (const Range& r : kRanges) {
        const int key = index(r.key);
        const std::string& text = texts[std::size_t(key)];
        // Texts already reported as no number are skipped, so each key gets at most one problem.
        if (blank(text) || !beginsWithNumber(text)) continue;
        const int32_t value = portSettingsField(settings, key);
        // An X step pin of "12" gives 12, outside 2..9, and is reported. "5.9" truncates to 5 and
        // passes.
        if (value >= r.low && value <= r.high) continue;
        const SettingsProblemCode code = r.key == SettingsKey::PortAddress
                                             ? SettingsProblemCode::NotAPortAddress
                                             : SettingsProblemCode::OutOfRange;
        problems.push_back({r.key, code, value, r.low, r.high, {}});
    }
    // The sort merges the two passes into key order.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const SettingsProblem& a, const SettingsProblem& b) {
                         return index(a.key) < index(b.key);
                     });
    return problems;
}

}  // namespace vorlath
