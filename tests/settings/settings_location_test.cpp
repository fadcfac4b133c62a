// The choice of CNC.ini's folder: beside the program, or the user's config folder seeded
// from the installed sample.
#include "settings/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/machine/machine_state.h"
#include "settings/settings_file.h"
#include "tests/settings/test_files.h"
#include "tests/support/unprivileged.h"

namespace vorlath {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

const std::string kSample = "[sample]\r\nfrom=share\r\n";
const std::string kOperators = "[operator]\r\nkept=yes\r\n";

// A program folder, a sample in a separate "share" folder, and a home whose config folder
// does not exist yet. `programWritable` stands in for the access check, so the read-only
// cases also hold when the tests run as root.
struct Places {
    TempFolder program{"vorlath-bin-"};
    TempFolder share{"vorlath-share-"};
    TempFolder home{"vorlath-home-"};
    bool programWritable = true;
    std::vector<std::string> checked;

    Places() { writeBytes(share.file("CNC.ini"), kSample); }

    SettingsPlaces places() const {
        return {program.path(), home.path() + "/.config/vorlath", share.file("CNC.ini")};
    }
    std::string choose() {
        return settingsFolderFor(places(), [this](const std::string& folder) {
            checked.push_back(folder);
            return programWritable;
        });
    }
    std::string userFile() const { return places().userFolder + "/CNC.ini"; }
};

TEST(SettingsFolder, AWritableProgramFolderIsChosenAndSeededFromTheSample) {
    Places p;
    EXPECT_EQ(p.choose(), p.program.path());
    EXPECT_EQ(p.checked, std::vector<std::string>{p.program.path()});
    EXPECT_EQ(readBytes(p.program.file("CNC.ini")), kSample);
    EXPECT_TRUE(p.home.entries().empty());  // the user folder is left alone
}

TEST(SettingsFolder, AnOperatorsFileBesideTheProgramWinsEvenWhenReadOnly) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "read-only");
        Places p;
        p.programWritable = writable;
        writeBytes(p.program.file("CNC.ini"), kOperators);
        EXPECT_EQ(p.choose(), p.program.path());
        EXPECT_EQ(readBytes(p.program.file("CNC.ini")), kOperators);
        EXPECT_TRUE(p.home.entries().empty());
    }
}

TEST(SettingsFolder, AReadOnlyProgramFolderWithoutAFileUsesTheSeededUserFolder) {
    Places p;
    p.programWritable = false;
    EXPECT_EQ(p.choose(), p.places().userFolder);
    EXPECT_EQ(readBytes(p.userFile()), kSample);
    EXPECT_TRUE(p.program.entries().empty());
    // The copy is the user's to edit even though the installed sample is read-only.
    struct stat info {};
    ASSERT_EQ(::stat(p.userFile().c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IWUSR);
}

TEST(SettingsFolder, AReadOnlyProgramFolderKeepsTheUsersExistingFile) {
    Places p;
    p.programWritable = false;
    ASSERT_TRUE(std::filesystem::create_directories(p.places().userFolder));
    writeBytes(p.userFile(), kOperators);
    EXPECT_EQ(p.choose(), p.places().userFolder);
    EXPECT_EQ(readBytes(p.userFile()), kOperators);
}

TEST(SettingsFolder, WithoutASampleTheUserFolderIsStillChosenButLeftEmpty) {
    Places p;
    p.programWritable = false;
    std::filesystem::remove(p.share.file("CNC.ini"));
    EXPECT_EQ(p.choose(), p.places().userFolder);
    EXPECT_TRUE(test::folderEntries(p.places().userFolder).empty());
}

TEST(SettingsFolder, FallsBackToTheProgramFolderWhenThereIsNoUsableUserFolder) {
    Places p;
    p.programWritable = false;
    SettingsPlaces places = p.places();
    places.userFolder.clear();
    EXPECT_EQ(settingsFolderFor(places, [](const std::string&) { return false; }),
              p.program.path());
    // A user folder path that runs through a regular file cannot be created.
    writeBytes(p.home.file("blocker"), "x");
    places.userFolder = p.home.file("blocker") + "/vorlath";
    EXPECT_EQ(settingsFolderFor(places, [](const std::string&) { return false; }),
              p.program.path());
}

TEST(SettingsFolder, UserFolderFollowsXdgConfigHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/cfg", "/home/u", "/x/cfg/vorlath"},
        {nullptr, "/home/u", "/home/u/.config/vorlath"},
        {"", "/home/u", "/home/u/.config/vorlath"},
        {"relative/cfg", "/home/u",
         "/home/u/.config/vorlath"},  // a relative XDG_CONFIG_HOME is not used
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(userSettingsFolder(c.xdg, c.home), c.expected);
    }
}

// The whole way with a folder made read-only by its permissions and the real access check:
// the chosen file loads and Save changes it. Root ignores the permissions, so the check runs
// as an unprivileged user.
TEST(SettingsFolder, SaveWorksWhenTheProgramFolderIsReallyReadOnly) {
    Places p;
    writeBytes(p.share.file("CNC.ini"), readBytes(VORLATH_SAMPLE_CNC_INI));
    ::chmod(p.program.path().c_str(), 0555);
    test::runAsUnprivilegedUser({p.program.path(), p.share.path(), p.home.path()}, [&] {
        ASSERT_FALSE(folderIsWritable(p.program.path()));
        SettingsFile file;
        file.programFolder = settingsFolderFor(p.places());
        EXPECT_EQ(file.programFolder, p.places().userFolder);
        PortSettings settings;
        ASSERT_TRUE(loadPortSettings(file, settings));
        std::array<std::string, kSettingsKeyCount> texts;
        for (int i = 0; i < kSettingsKeyCount; ++i) texts[i] = std::to_string(100 + i);
        savePortSettings(file, texts);
        ASSERT_TRUE(loadPortSettings(file, settings));
        EXPECT_EQ(settings.portAddress, 100);
    });
    EXPECT_TRUE(p.program.entries().empty());
    EXPECT_NE(readBytes(p.userFile()).find("=100\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vorlath
