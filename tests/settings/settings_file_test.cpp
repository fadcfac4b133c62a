// loadPortSettings / savePortSettings on real CNC.ini bytes.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/settings/test_files.h"
#include "tests/support/settings_fields.h"
#include "tests/support/settings_keys_gbk.h"
#include "tests/support/unprivileged.h"
#include "tests/support/write_call_faults.h"

namespace vorlath {
namespace {

using test::CncFolder;
using test::Fields;
using test::fieldsOf;
using test::fixturePath;
using test::kBefore;
using test::readBytes;
using test::settingsOf;
using test::TempFolder;
using test::writeBytes;

// Where the sample machine has 0, 0, 0 and 400, 400, 400, these fields have 1, 0, 1 and 401, 402,
// 403, so no two keys of a kind share a value.
const Fields kDistinct = {888, 2, 3, 1, 401, 4, 5, 0, 402, 6, 7, 1, 403, 600, 300};

// Turns fields into the decimal texts savePortSettings takes, one per key in key order.
std::array<std::string, kSettingsKeyCount> textsOf(const Fields& f) {
    std::array<std::string, kSettingsKeyCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = std::to_string(f[i]);
    return texts;
}

// The bytes of a fixture, or of the file at an absolute path.
std::string fixture(const std::string& name) {
    // A path starting with '/' is read as it stands. VORLATH_SAMPLE_CNC_INI is such a path, since
    // it is also read directly.
    return readBytes(name[0] == '/' ? name : fixturePath(name));
}

struct LoadCase {
    const char* fixture;
    Fields expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.fixture; }

class LoadFixture : public testing::TestWithParam<LoadCase> {};

// CncFolder writes the fixture as CNC.ini in a fresh folder. The load records that file's path in
// settingsPath.
TEST_P(LoadFixture, LoadsTheFifteenKeysIntoTheirFields) {
    CncFolder setup(fixture(GetParam().fixture));
    ASSERT_TRUE(setup.load());
    EXPECT_EQ(fieldsOf(setup.settings), GetParam().expected);
    EXPECT_EQ(setup.file.settingsPath, setup.folder.path() + "/CNC.ini");
}

// In odd_values, "2.9" gives 2 and "-3.7" gives -3 (truncation). "4294967296" is 2^32, whose low
// 32 bits are 0. "-2147483649" wraps to 2147483647. The quotes around 5 are removed by the INI
// reader, "1e2" gives 100, "7mm" gives 7, and "abc" and "0x378" give 0.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFixture,
    testing::Values(
        LoadCase{"gbk_crlf.ini", kDistinct},
        LoadCase{"utf8_bom.ini", kDistinct},  // BOM, LF, blanks around '='
        LoadCase{"utf8.ini", kDistinct},      // no BOM, CRLF, another Chinese section first
        LoadCase{VORLATH_SAMPLE_CNC_INI, {888, 2, 3, 0, 400, 4, 5, 0, 400, 6, 7, 0, 400, 600, 300}},
        // Keys missing from the file load as 0.
        LoadCase{"partial.ini", {888, 2, 3, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, 600, 300}},
        // "888" "2.9" "-3.7" "" "400.9" "4294967296" "abc" "\"5\"" "  402  " "-2147483649"
        // "7mm" "1e2" "0x378" "600" "300.5": truncation toward zero, low 32 bits, toNumber.
        LoadCase{"odd_values.ini",
                 {888, 2, -3, 0, 400, 0, 0, 5, 402, 2147483647, 7, 100, 0, 600, 300}}));

// Four near-miss headers, none of them matching exactly: the load returns false and no field
// changes.
TEST(LoadPortSettings, WithoutTheSectionReturnsFalseAndChangesNoField) {
    // The fifteen keys under "Port", "[ 端口设置]", "[端口设置 ]" and "[端口]".
    CncFolder setup(fixture("wrong_section.ini"));
    EXPECT_FALSE(setup.load());
    EXPECT_EQ(fieldsOf(setup.settings), kBefore);
    EXPECT_EQ(setup.file.sectionNames.size(), 4u);
    // sectionIndex counts from 1 and is one past the list when nothing matches: four names give 5,
    // no names give 1, and a match in second place gives 2.
    EXPECT_EQ(setup.file.sectionIndex, 5);  // one past the last name

    writeBytes(setup.path(), "; nothing but a comment\r\n");
    EXPECT_FALSE(setup.load());
    EXPECT_TRUE(setup.file.sectionNames.empty());
    EXPECT_EQ(setup.file.sectionIndex, 1);
    EXPECT_EQ(fieldsOf(setup.settings), kBefore);
}

TEST(LoadPortSettings, FindsTheSectionAmongOthersAndRecordsWhere) {
    CncFolder setup(fixture("other_sections.ini"));
    ASSERT_TRUE(setup.load());
    EXPECT_EQ(setup.file.sectionNames,
              (std::vector<std::string>{"Machine", std::string(test::kSectionGbk), "View"}));
    EXPECT_EQ(setup.file.sectionIndex, 2);
    EXPECT_EQ(setup.settings.portAddress, 888);
    // The X pulses key sits only under [View], so the port section's missing key reads as 0.
    EXPECT_EQ(setup.settings.axis[0].pulsesPerMm, 0);  // only the [View] section has it
}

TEST(LoadPortSettings, MissingFileReturnsFalseAndKeepsTheLastListing) {
    CncFolder setup(fixture("other_sections.ini"));
    ASSERT_TRUE(setup.load());
    const std::vector<std::string> names = setup.file.sectionNames;

    TempFolder empty;
    // settingsPath comes from programFolder at each load. A failed load keeps the previous
    // sectionNames and every field.
    setup.file.programFolder = empty.path();  // the path is recomputed at every load
    setup.settings = settingsOf(kBefore);
    EXPECT_FALSE(setup.load());
    EXPECT_EQ(setup.file.settingsPath, empty.path() + "/CNC.ini");
    EXPECT_EQ(setup.file.sectionNames, names);
    EXPECT_EQ(fieldsOf(setup.settings), kBefore);
}

// Resetting the fields to kBefore between two loads shows that the second load sets every field
// again from the file.
TEST(LoadPortSettings, TwoLoadsOfTheSameFileGiveTheSameSettings) {
    CncFolder setup(fixture("gbk_crlf.ini"));
    ASSERT_TRUE(setup.load());
    const Fields first = fieldsOf(setup.settings);
    setup.settings = settingsOf(kBefore);
    ASSERT_TRUE(setup.load());
    EXPECT_EQ(fieldsOf(setup.settings), first);
}

// The accessor by key number agrees with the field list the tests write out by hand.
TEST(PortSettingsField, ReadsAndWritesTheFieldOfEachKeyInKeyOrder) {
    // portSettingsField gives a reference by key number 0..14, so it serves both for reading and
    // for assignment.
    const PortSettings before = settingsOf(kBefore);  // fifteen different values
    PortSettings written;
    Fields expected{};
    for (int key = 0; key < kSettingsKeyCount; ++key) {
        EXPECT_EQ(portSettingsField(before, key), kBefore[static_cast<std::size_t>(key)]) << key;
        portSettingsField(written, key) = 100 + key;
        expected[static_cast<std::size_t>(key)] = 100 + key;
    }
    EXPECT_EQ(fieldsOf(written), expected);
}

// The failed load still sets the path. The save then creates a file equal byte for byte to the
// sample: GBK header, keys in key order, CRLF breaks.
TEST(SavePortSettings, IntoAnEmptyFolderWritesTheSectionInKeyOrderInGbkCrlf) {
    CncFolder setup;
    EXPECT_FALSE(setup.load());  // sets the path, as the settings window's opening does
    savePortSettings(setup.file,
                     textsOf({888, 2, 3, 0, 400, 4, 5, 0, 400, 6, 7, 0, 400, 600, 300}));
    EXPECT_EQ(readBytes(setup.path()), readBytes(VORLATH_SAMPLE_CNC_INI));
}

// `{}` is fifteen empty texts. Each is written as "key=" with CRLF, so "=\r\n" occurs 15 times,
// and each empty value loads as 0.
TEST(SavePortSettings, FifteenEmptyTextsLoadAsZeros) {
    CncFolder setup(fixture("gbk_crlf.ini"));
    ASSERT_TRUE(setup.load());
    savePortSettings(setup.file, {});
    const std::string bytes = readBytes(setup.path());
    std::size_t emptyValues = 0;
    for (std::size_t at = bytes.find("=\r\n"); at != std::string::npos;
         at = bytes.find("=\r\n", at + 1)) {
        ++emptyValues;
    }
    EXPECT_EQ(emptyValues, 15u);
    setup.settings = settingsOf(kBefore);
    ASSERT_TRUE(setup.load());
    EXPECT_EQ(fieldsOf(setup.settings), Fields{});
}

// Each file saved with the texts 100..114 must become its ".saved" twin: values changed in
// place, missing keys added after the section's last item, every other byte (comments,
// other sections and keys, blanks, line endings, encoding, BOM) as it was.
class SaveKeepsTheRest : public testing::TestWithParam<const char*> {};

// Texts 100..114 are saved. The folder then holds only CNC.ini, so the save leaves no other file
// behind.
TEST_P(SaveKeepsTheRest, ByteForByte) {
    const std::string name = GetParam();
    CncFolder setup(fixture(name + ".ini"));
    ASSERT_TRUE(setup.load());
    Fields texts{};
    for (int i = 0; i < kSettingsKeyCount; ++i) texts[static_cast<std::size_t>(i)] = 100 + i;
    savePortSettings(setup.file, textsOf(texts));
    EXPECT_EQ(readBytes(setup.path()), readBytes(fixturePath(name + ".saved.ini")));
    EXPECT_EQ(setup.folder.entries(), std::vector<std::string>{"CNC.ini"});
}

INSTANTIATE_TEST_SUITE_P(Files, SaveKeepsTheRest,
                         testing::Values("other_sections", "utf8", "utf8_bom"));

// The breaks become blanks, so the file keeps a single header. The first key reads 999 from the
// leading number of "999  [Evil]  X=1".
TEST(SavePortSettings, ALineBreakInATextCannotBreakTheFile) {
    CncFolder setup(fixture("gbk_crlf.ini"));
    ASSERT_TRUE(setup.load());
    std::array<std::string, kSettingsKeyCount> texts = textsOf(kDistinct);
    texts[0] = "999\r\n[Evil]\r\nX=1";
    savePortSettings(setup.file, texts);
    // The breaks became blanks: one line "999  [Evil]  X=1", which reads as 999.
    ASSERT_TRUE(setup.load());
    EXPECT_EQ(setup.file.sectionNames, std::vector<std::string>{std::string(test::kSectionGbk)});
    Fields expected = kDistinct;
    expected[0] = 999;
    EXPECT_EQ(fieldsOf(setup.settings), expected);
}

// Every write fails with ENOSPC: the result carries that errno, the old bytes stay, and no second
// file is left. Once the guard's block ends, a save succeeds. Putting the old bytes back and
// loading again checks that the file reads as before.
TEST(SavePortSettings, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    CncFolder setup(fixture("other_sections.ini"));
    ASSERT_TRUE(setup.load());
    const std::string old = readBytes(setup.path());

    FileWriteCalls failing = systemFileWriteCalls();
    failing.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
    {
        test::ScopedWriteCalls guard(std::move(failing));
        const SettingsSaveResult result = savePortSettings(setup.file, textsOf(kDistinct));
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.error, ENOSPC);
    }

    EXPECT_EQ(readBytes(setup.path()), old);
    EXPECT_EQ(setup.folder.entries(), std::vector<std::string>{"CNC.ini"});
    EXPECT_TRUE(savePortSettings(setup.file, textsOf(kDistinct)).saved);
    EXPECT_NE(readBytes(setup.path()), old);
    writeBytes(setup.path(), old);
    ASSERT_TRUE(setup.load());
    EXPECT_EQ(setup.settings.portAddress, 888);
}

// A privileged process would ignore the 0555 mode. The check inside asserts that the user really
// lacks write access before the save is tried.
TEST(SavePortSettings, AReadOnlyFolderKeepsTheOldFile) {
    CncFolder setup(fixture("gbk_crlf.ini"));
    ASSERT_TRUE(setup.load());
    const std::string old = readBytes(setup.path());
    ::chmod(setup.folder.path().c_str(), 0555);
    test::runAsUnprivilegedUser({setup.folder.path()}, [&] {
        ASSERT_NE(::access(setup.folder.path().c_str(), W_OK), 0);
        savePortSettings(setup.file, textsOf(Fields{}));
        EXPECT_EQ(readBytes(setup.path()), old);
    });
    EXPECT_EQ(readBytes(setup.path()), old);
}

// Without a load the path was never set, so no file appears in the folder.
TEST(SavePortSettings, WithoutALoadWritesNothing) {
    CncFolder setup;
    savePortSettings(setup.file, textsOf(kDistinct));
    EXPECT_TRUE(setup.folder.entries().empty());
}

}  // namespace
}  // namespace vorlath
