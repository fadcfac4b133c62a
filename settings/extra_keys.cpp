// The keys after the fifteen: every feature's table, read and chosen for writing.
#include "settings/extra_keys.h"

#include "platform/gbk_names.h"
#include "platform/ini_document.h"
#include "settings/backlash_keys.h"
#include "settings/io_keys.h"
#include "settings/pause_keys.h"
#include "settings/ramp_keys.h"
#include "settings/settings_conflicts.h"
#include "settings/tool_change_keys.h"

namespace vorlath {

std::vector<ExtraKey> extraKeys() {
    // A new vector on each call, the tables concatenated in file order: ramps, switches and
    // outputs, pauses, tool change, backlash.
    std::vector<ExtraKey> keys;
    // Each feature appends its table here, in the order its keys follow in the file.
    for (ExtraKey& key : rampKeys()) keys.push_back(key);
    for (ExtraKey& key : ioKeys()) keys.push_back(key);
    keys.insert(keys.end(), pauseKeys().begin(), pauseKeys().end());
    keys.insert(keys.end(), toolChangeKeys().begin(), toolChangeKeys().end());
    keys.insert(keys.end(), backlashKeys().begin(), backlashKeys().end());
    return keys;
}

void readExtraKeys(const IniDocument& document, std::string_view section,
                   std::span<const ExtraKey> keys, PortSettings& settings) {
    // Every key's read runs whether or not the item is present, so the read itself decides what an
    // absent or empty value gives.
    for (const ExtraKey& key : keys) key.read(settings, document.item(section, key.name));
}

std::optional<SettingsRefusal> refusedExtraKey(const IniDocument& document,
                                               std::string_view section,
                                               std::span<const ExtraKey> keys,
                                               const PortSettings& settings) {
    for (const ExtraKey& key : keys) {
        const std::string text = document.item(section, key.name);
        // Keys with no value in the file, or with no refusal check, cannot be refused.
        if (text.empty() || key.refusal == nullptr) continue;
        // An empty reason means the value is accepted.
        std::string reason = key.refusal(text);
        if (reason.empty()) continue;
        // The key name is converted from GBK to UTF-8 for the message; when the conversion fails
        // the raw name is used.
        return SettingsRefusal{gbkToUtf8(key.name).value_or(std::string(key.name)),
                               std::string(text), std::move(reason)};
    }
    // Conflicts between keys are checked only once no single key has been refused.
    return settingsConflict(settings);
}

std::vector<ExtraItem> extraItemsToWrite(const IniDocument& document, std::string_view section,
                                         std::span<const ExtraKey> keys,
                                         const PortSettings& settings) {
    std::vector<ExtraItem> items;
    for (const ExtraKey& key : keys) {
        // A key is left out only when it holds the default and the file has no value for it; one
        // already in the file is written even at its default, so the saved file keeps it.
        if (key.isDefault(settings) && document.item(section, key.name).empty()) continue;
        items.push_back({key.name, key.write(settings)});
    }
    return items;
}

}  // namespace vorlath
