// Where CNC.ini lives: beside the program when that folder can hold it, else in the user's
// config folder, seeded from the installed sample.
#pragma once

#include <functional>
#include <string>

namespace vorlath {

// The places the rule chooses between.
struct SettingsPlaces {
    std::string programFolder;  // the executable's folder, without a trailing separator
    std::string userFolder;     // e.g. ~/.config/vorlath (see userSettingsFolder)
    std::string samplePath;     // the installed sample CNC.ini; may not exist
};

// True when files can be created in `folder`. Injected so the rule can be tested with a
// folder that counts as read-only even for root, who may write anywhere.
using FolderWritable = std::function<bool(const std::string& folder)>;

// access(W_OK): false for missing folders, folders without write permission and read-only
// mounts (the latter even for root).
bool folderIsWritable(const std::string& folder);

// The user's folder for Vorlath's settings: $XDG_CONFIG_HOME/vorlath when that is an
// absolute path, else $HOME/.config/vorlath; empty when neither is usable. Null pointers
// stand for unset variables.
std::string userSettingsFolder(const char* xdgConfigHome, const char* home);

// The folder whose CNC.ini the program reads and writes:
//  1. the program folder when it already holds a CNC.ini (the operator's file, kept even
//     when the folder is read-only: it is then read, and Save leaves it as it was);
//  2. the program folder when it is writable; the sample is copied in when present, so an
//     install to a folder of the user's own starts with working settings;
//  3. otherwise the user folder, created if needed; its CNC.ini is copied from the sample
//     when it has none yet (an existing one is never overwritten).
// Falls back to the program folder when the user folder is empty or cannot be created.
std::string settingsFolderFor(const SettingsPlaces& places,
                              const FolderWritable& writable = folderIsWritable);

// The places of a program in `programFolder`: the user folder from the environment, and the
// sample where an install puts it relative to the programs (../share/vorlath/CNC.ini).
SettingsPlaces settingsPlacesFor(const std::string& programFolder);

}  // namespace vorlath
