// CNC.ini's port-settings section: the key table, its one load and its one save.
#include "settings/settings_file.h"

#include <cerrno>
#include <cstddef>
#include <utility>

#include "core/numbers.h"
#include "platform/ini_file.h"
#include "settings/extra_keys.h"
#include "settings/key_table.h"

namespace vorlath {

namespace {

constexpr std::string_view kSectionName = kPortSettingsSection;

// One key of the section and the field it fills.
struct KeyEntry {
    SettingsKey key;
    std::string_view name;  // GBK bytes
    int32_t& (*field)(PortSettings&);
};

template <AxisId axis>
int32_t& stepPin(PortSettings& s) {
    return s.axis[index(axis)].stepPin;
}
template <AxisId axis>
int32_t& dirPin(PortSettings& s) {
    return s.axis[index(axis)].dirPin;
}
template <AxisId axis>
int32_t& invert(PortSettings& s) {
    return s.axis[index(axis)].invert;
}
template <AxisId axis>
int32_t& pulsesPerMm(PortSettings& s) {
    return s.axis[index(axis)].pulsesPerMm;
}

// The fifteen keys in the order the reader and the writer handle them; savePortSettings'
// texts come in this order too.
constexpr KeyEntry kKeys[kSettingsKeyCount] = {
    {SettingsKey::PortAddress, "\xB2\xA2\xBF\xDA\xB5\xD8\xD6\xB7",
     [](PortSettings& s) -> int32_t& { return s.portAddress; }},       // 并口地址
    {SettingsKey::XStepPin, "X\xB2\xBD\xBD\xF8", stepPin<AxisId::X>},  // X步进
    {SettingsKey::XDirPin, "X\xB7\xBD\xCF\xF2", dirPin<AxisId::X>},    // X方向
    {SettingsKey::XInvert, "X\xB7\xB4\xCF\xE0", invert<AxisId::X>},    // X反相
    {SettingsKey::XPulsesPerMm, "X\xC2\xF6\xB3\xE5\xCA\xFD", pulsesPerMm<AxisId::X>},  // X脉冲数
    {SettingsKey::YStepPin, "Y\xB2\xBD\xBD\xF8", stepPin<AxisId::Y>},                  // Y步进
    {SettingsKey::YDirPin, "Y\xB7\xBD\xCF\xF2", dirPin<AxisId::Y>},                    // Y方向
    {SettingsKey::YInvert, "Y\xB7\xB4\xCF\xE0", invert<AxisId::Y>},                    // Y反相
    {SettingsKey::YPulsesPerMm, "Y\xC2\xF6\xB3\xE5\xCA\xFD", pulsesPerMm<AxisId::Y>},  // Y脉冲数
    {SettingsKey::ZStepPin, "Z\xB2\xBD\xBD\xF8", stepPin<AxisId::Z>},                  // Z步进
    {SettingsKey::ZDirPin, "Z\xB7\xBD\xCF\xF2", dirPin<AxisId::Z>},                    // Z方向
    {SettingsKey::ZInvert, "Z\xB7\xB4\xCF\xE0", invert<AxisId::Z>},                    // Z反相
    {SettingsKey::ZPulsesPerMm, "Z\xC2\xF6\xB3\xE5\xCA\xFD", pulsesPerMm<AxisId::Z>},  // Z脉冲数
    {SettingsKey::MaxFeedSpeed, "\xD7\xEE\xB4\xF3\xBD\xF8\xB8\xF8\xCB\xD9\xB6\xC8",
     [](PortSettings& s) -> int32_t& { return s.maxFeedSpeed; }},  // 最大进给速度 (mm/min)
    {SettingsKey::MaxMillingSpeed, "\xD7\xEE\xB4\xF3\xCF\xB3\xCF\xF7\xCB\xD9\xB6\xC8",
     [](PortSettings& s) -> int32_t& { return s.maxMillingSpeed; }},  // 最大铣削速度 (mm/min)
};

// Row i of the table is key i, so the table and the enum cannot drift apart.
constexpr bool keysInEnumOrder() {
    for (int i = 0; i < kSettingsKeyCount; ++i) {
        if (index(kKeys[i].key) != i) return false;
    }
    return true;
}
static_assert(keysInEnumOrder());

// The table's entry of the fifteen's key I: a number read as the machine has always read
// it (the text's leading number, truncated), saved as a whole number, never left out.
template <std::size_t I>
SettingsKeyEntry fifteenEntry() {
    return {kKeys[I].name,
            [](PortSettings& s, std::string_view text) {
                kKeys[I].field(s) = truncateToInt32(toNumber(text));
            },
            [](const PortSettings& s) {
                return std::to_string(kKeys[I].field(const_cast<PortSettings&>(s)));
            },
            [](const PortSettings&) { return false; }, nullptr};
}

template <std::size_t... I>
std::vector<SettingsKeyEntry> fifteenEntries(std::index_sequence<I...>) {
    return {fifteenEntry<I>()...};
}

// Sets file.sectionIndex to the 1-based position of the first name equal to the section
// name, byte for byte, or to one past the last name. True when found.
bool findSettingsSection(SettingsFile& file) {
    const auto count = static_cast<int32_t>(file.sectionNames.size());
    for (int32_t i = 1; i <= count; ++i) {
        file.sectionIndex = i;
        if (file.sectionNames[static_cast<std::size_t>(i - 1)] == kSectionName) return true;
    }
    file.sectionIndex = count + 1;
    return false;
}

}  // namespace

std::vector<SettingsKeyEntry> settingsKeys() {
    std::vector<SettingsKeyEntry> keys =
        fifteenEntries(std::make_index_sequence<std::size_t(kSettingsKeyCount)>());
    for (const ExtraKey& key : extraKeys()) keys.push_back(key);
    return keys;
}

int32_t& portSettingsField(PortSettings& settings, int key) { return kKeys[key].field(settings); }

int32_t portSettingsField(const PortSettings& settings, int key) {
    return kKeys[key].field(const_cast<PortSettings&>(settings));
}

bool loadPortSettings(SettingsFile& file, PortSettings& settings) {
    file.settingsPath = file.programFolder + "/CNC.ini";
    file.refusal.reset();
    const IniFileRead read = readIniFile(file.settingsPath);
    if (read.state == IniFileState::Missing) return false;  // sectionNames keeps its list
    // A file that exists but cannot be read lists no sections, so the search fails below.
    file.sectionNames = read.document.sectionNames();
    if (!findSettingsSection(file)) return false;
    // One snapshot of the file serves every key; the found section is the first of its
    // name, which is also the one item() reads.
    const std::vector<SettingsKeyEntry> keys = settingsKeys();
    readExtraKeys(read.document, kSectionName, keys, settings);
    file.refusal = refusedExtraKey(read.document, kSectionName, keys, settings);
    return true;
}

std::string refusalText(const SettingsRefusal& refusal) {
    return "CNC.ini: " + refusal.key + "=" + refusal.value + " " + refusal.reason;
}

SettingsSaveResult saveSettings(SettingsFile& file, const SettingsToSave& what) {
    if (file.settingsPath.empty()) return {};  // no load has said where the file is
    std::vector<IniItem> items;
    if (what.texts) {
        for (std::size_t i = 0; i < what.texts->size(); ++i) {
            items.push_back({kKeys[i].name, (*what.texts)[i]});
        }
    }
    // Which feature keys are written depends on what the file holds now.
    std::vector<ExtraItem> features;
    if (what.features) {
        const IniFileRead read = readIniFile(file.settingsPath);
        if (read.state == IniFileState::Unreadable) return {false, EACCES};
        features = extraItemsToWrite(read.document, kSectionName, extraKeys(), *what.features);
        for (const ExtraItem& item : features) items.push_back({item.key, item.value});
    }
    if (items.empty()) return {true, 0};
    errno = 0;
    if (writeIniItems(file.settingsPath, kSectionName, items)) return {true, 0};
    return {false, errno != 0 ? errno : EIO};
}

SettingsSaveResult savePortSettings(SettingsFile& file,
                                    const std::array<std::string, kSettingsKeyCount>& texts) {
    return saveSettings(file, {texts, std::nullopt});
}

}  // namespace vorlath
