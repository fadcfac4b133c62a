// CNC.ini's port-settings section: the key table, loadPortSettings and savePortSettings.
#include "settings/settings_file.h"

#include <cerrno>
#include <cstddef>

#include "core/numbers.h"
#include "platform/ini_file.h"
#include "settings/extra_keys.h"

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
    // One snapshot of the file serves all fifteen keys; the found section is the first
    // of its name, which is also the one item() reads.
    for (const KeyEntry& key : kKeys) {
        key.field(settings) = truncateToInt32(toNumber(read.document.item(kSectionName, key.name)));
    }
    const std::vector<ExtraKey> extras = extraKeys();
    readExtraKeys(read.document, kSectionName, extras, settings);
    file.refusal = refusedExtraKey(read.document, kSectionName, extras, settings);
    return true;
}

std::string refusalText(const SettingsRefusal& refusal) {
    return "CNC.ini: " + refusal.key + "=" + refusal.value + " " + refusal.reason;
}

SettingsSaveResult savePortSettings(SettingsFile& file,
                                    const std::array<std::string, kSettingsKeyCount>& texts) {
    if (file.settingsPath.empty()) return {};  // no load has said where the file is
    std::array<IniItem, kSettingsKeyCount> items;
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = {kKeys[i].name, texts[i]};
    // One atomic replacement for all fifteen: the file holds either the old values or the
    // new ones; a failed save leaves the old file.
    errno = 0;
    if (writeIniItems(file.settingsPath, kSectionName, items)) return {true, 0};
    return {false, errno != 0 ? errno : EIO};
}

SettingsSaveResult saveExtraSettings(SettingsFile& file, const PortSettings& settings) {
    if (file.settingsPath.empty()) return {};  // no load has said where the file is
    const IniFileRead read = readIniFile(file.settingsPath);
    if (read.state == IniFileState::Unreadable) return {false, EACCES};
    const std::vector<ExtraKey> extras = extraKeys();
    const std::vector<ExtraItem> wanted =
        extraItemsToWrite(read.document, kSectionName, extras, settings);
    if (wanted.empty()) return {true, 0};
    std::vector<IniItem> items;
    items.reserve(wanted.size());
    for (const ExtraItem& item : wanted) items.push_back({item.key, item.value});
    errno = 0;
    if (writeIniItems(file.settingsPath, kSectionName, items)) return {true, 0};
    return {false, errno != 0 ? errno : EIO};
}

}  // namespace vorlath
