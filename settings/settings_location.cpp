// The choice of CNC.ini's folder, and its seeding from the installed sample.
#include "settings/settings_location.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace vorlath {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsName = "CNC.ini";

bool isFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Copies the sample into `folder` unless it already has a CNC.ini. A missing sample or a
// failed copy leaves the folder without one: the program then starts as with a missing file.
void seed(const std::string& folder, const std::string& samplePath) {
    const fs::path target = fs::path(folder) / kSettingsName;
    if (samplePath.empty() || isFile(target) || !isFile(samplePath)) return;
    std::error_code error;
    fs::copy_file(samplePath, target, fs::copy_options::skip_existing, error);
    // An installed sample is read-only for the user; the copy is the user's to edit.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    error);
}

}  // namespace

bool folderIsWritable(const std::string& folder) {
    return !folder.empty() && ::access(folder.c_str(), W_OK) == 0;
}

std::string userSettingsFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return std::string(xdgConfigHome) + "/vorlath";
    }
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/vorlath";
    return {};
}

std::string settingsFolderFor(const SettingsPlaces& places, const FolderWritable& writable) {
    if (isFile(fs::path(places.programFolder) / kSettingsName)) return places.programFolder;
    if (writable(places.programFolder)) {
        seed(places.programFolder, places.samplePath);
        return places.programFolder;
    }
    if (places.userFolder.empty()) return places.programFolder;
    std::error_code error;
    fs::create_directories(places.userFolder, error);
    if (error || !fs::is_directory(places.userFolder, error)) return places.programFolder;
    seed(places.userFolder, places.samplePath);
    return places.userFolder;
}

SettingsPlaces settingsPlacesFor(const std::string& programFolder) {
    return {programFolder, userSettingsFolder(::getenv("XDG_CONFIG_HOME"), ::getenv("HOME")),
            programFolder + "/" + VORLATH_DATA_FROM_PROGRAMS + "/" + kSettingsName};
}

}  // namespace vorlath
