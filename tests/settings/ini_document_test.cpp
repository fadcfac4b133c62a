// IniDocument: the INI forms it reads, encodings, and the bytes an edit changes.
#include "platform/ini_document.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/settings_keys_gbk.h"

namespace vorlath {
namespace {

// "端口设置" and "X步进" in GBK and in UTF-8, and a GBK character whose second byte is ']'.
const std::string kSectionGbk{test::kSectionGbk};
// The UTF-8 spelling of the section name. The read cases ask for UTF-8 files with the GBK names
// and still find the value, so names are matched after conversion.
const std::string kSectionUtf8 = "\xE7\xAB\xAF\xE5\x8F\xA3\xE8\xAE\xBE\xE7\xBD\xAE";
const std::string kKeyGbk{test::kKeysGbk[1]};
const std::string kKeyUtf8 = "X\xE6\xAD\xA5\xE8\xBF\x9B";
// Its second byte is ']'. The read, listing and edit cases check that such a header is taken whole
// as one name and is not ended after its first byte.
const std::string kBracketTrail = "\xB0\x5D";  // 癩: B0 5D
const std::string kBom = "\xEF\xBB\xBF";
// Being valid UTF-8, this makes a file UTF-8 without holding any table name. The listing case
// shows that such a name stays in UTF-8 bytes, where table names are given back as GBK.
const std::string kOtherUtf8 = "\xE6\x9C\xBA\xE5\xBA\x8A";  // 机床, not in the name table

// One row of the read table. `expected` is compared with item()'s result, and "" is expected both
// for a missing key and for a key whose value is empty.
struct ReadCase {
    const char* what;
    std::string bytes;
    std::string section;
    std::string key;
    std::string expected;
};

// Found by argument-dependent lookup, this lets gtest name a failing row by its `what` text
// instead of printing raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class IniReading : public testing::TestWithParam<ReadCase> {};

// Each row builds a fresh IniDocument from its bytes, so no row depends on another.
TEST_P(IniReading, FindsTheValue) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(IniDocument(c.bytes).item(c.section, c.key), c.expected) << c.what;
}

// In "first section wins" the lookup stops at the first [S], even though a later [S] holds K, so
// the result is "". Quotes are stripped only when they match at both ends.
INSTANTIATE_TEST_SUITE_P(
    Forms, IniReading,
    testing::Values(
        ReadCase{"CRLF", "[S]\r\nK=5\r\n", "S", "K", "5"},
        ReadCase{"LF", "[S]\nK=5\n", "S", "K", "5"},
        ReadCase{"no final break", "[S]\nK=7", "S", "K", "7"},
        ReadCase{"blanks around key, '=' and value", "[S]\n  K \t=  5 \t\r\n", "S", "K", "5"},
        ReadCase{"blanks before the header", " \t[S]\nK=1\n", "S", "K", "1"},
        ReadCase{"comment lines skipped", "[S]\n;K=1\n  # K=2\nK=3\n", "S", "K", "3"},
        ReadCase{"double quotes removed", "[S]\nK=\"5\"\n", "S", "K", "5"},
        ReadCase{"single quotes removed", "[S]\nK='a b'\n", "S", "K", "a b"},
        ReadCase{"unmatched quote kept", "[S]\nK=\"5\n", "S", "K", "\"5"},
        ReadCase{"'=' inside the value", "[S]\nK=a=b\n", "S", "K", "a=b"},
        ReadCase{"empty value", "[S]\nK=\nL=1\n", "S", "K", ""},
        ReadCase{"first key wins", "[S]\nK=1\nK=2\n", "S", "K", "1"},
        ReadCase{"first section wins", "[S]\nA=1\n[S]\nK=2\n", "S", "K", ""},
        ReadCase{"key of another section", "[T]\nK=1\n[S]\nA=2\n", "S", "K", ""},
        ReadCase{"item before any header", "K=9\n[S]\n", "S", "K", ""},
        ReadCase{"unclosed header is no section", "[S\nK=1\n", "S", "K", ""},
        ReadCase{"keys are case-sensitive", "[S]\nk=1\n", "S", "K", ""},
        ReadCase{"section names are not trimmed", "[ S ]\nK=1\n", "S", "K", ""},
        ReadCase{"missing section", "[T]\nK=1\n", "S", "K", ""},
        ReadCase{"empty file", "", "S", "K", ""},
        ReadCase{"GBK names", "[" + kSectionGbk + "]\r\n" + kKeyGbk + "=2\r\n", kSectionGbk,
                 kKeyGbk, "2"},
        ReadCase{"GBK section name with ']' as a second byte", "[" + kBracketTrail + "]\nK=1\n",
                 kBracketTrail, "K", "1"},
        ReadCase{"UTF-8 names, no BOM", "[" + kSectionUtf8 + "]\r\n" + kKeyUtf8 + " = 2\r\n",
                 kSectionGbk, kKeyGbk, "2"},
        ReadCase{"UTF-8 names after a BOM", kBom + "[" + kSectionUtf8 + "]\n" + kKeyUtf8 + "=3\n",
                 kSectionGbk, kKeyGbk, "3"}));

// sectionNames gives every header in file order, duplicates included. Blanks inside the brackets
// are kept, while blanks before '[' and a leading BOM are skipped.
TEST(IniSectionNames, ListsEveryHeaderInOrderAsGbk) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    } cases[] = {
        {"duplicates kept, comments and values are no headers",
         "[A]\n; [C]\nX=[D]\n[" + kBracketTrail + "]\n[A]\n",
         {"A", kBracketTrail, "A"}},
        {"inner blanks kept", " [ A ] \n", {" A "}},
        {"UTF-8: table names become GBK, others stay",
         "[" + kOtherUtf8 + "]\n[" + kSectionUtf8 + "]\n",
         {kOtherUtf8, kSectionGbk}},
        {"BOM before the first header", kBom + "[A]\n", {"A"}},
        {"no headers", "K=1\n", {}},
    };
    // Lines starting with ';' and values that contain brackets are not headers, so "[C]" and "[D]"
    // are missing from the first expected list.
    for (const auto& c : cases) EXPECT_EQ(IniDocument(c.bytes).sectionNames(), c.names) << c.what;
}

// A BOM gives Utf8WithBom. Otherwise valid UTF-8 with multibyte characters gives Utf8. Empty and
// pure ASCII files count as Gbk, since both encodings read them alike. A sequence cut to 11 of its
// 12 bytes, or an overlong form, is invalid and so gives Gbk.
TEST(IniEncodingDetection, BomOrValidUtf8MeansUtf8AndEverythingElseGbk) {
    const struct {
        std::string bytes;
        IniEncoding encoding;
    } cases[] = {
        {"", IniEncoding::Gbk},
        {"[A]\r\nK=1\r\n", IniEncoding::Gbk},  // plain ASCII
        {"[" + kSectionGbk + "]\r\n", IniEncoding::Gbk},
        {"[" + kSectionUtf8 + "]\r\n", IniEncoding::Utf8},
        {kBom + "[A]\n", IniEncoding::Utf8WithBom},
        {std::string("[").append(kSectionUtf8, 0, 11).append("]\n"),  // cut inside a character
         IniEncoding::Gbk},
        {"[\xC0\xAF]\n", IniEncoding::Gbk},  // overlong '/'
    };
    for (const auto& c : cases) EXPECT_EQ(IniDocument(c.bytes).encoding(), c.encoding) << c.bytes;
}

// One edit: the bytes before, the setItem arguments, and the exact bytes expected after.
struct EditCase {
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class IniEditing : public testing::TestWithParam<EditCase> {};

// Asserting setItem's result first means a refused edit is reported as a refusal, not as a byte
// mismatch.
TEST_P(IniEditing, ChangesOnlyWhatItMust) {
    const EditCase& c = GetParam();
    IniDocument document(c.before);
    ASSERT_TRUE(document.setItem(c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(document.bytes(), c.after) << c.what;
}

// An in-place edit rewrites only the text after the blanks that follow '=', dropping old quotes
// and trailing blanks. A new key goes after the section's last line, ahead of the blank line and
// comment before the next header. A new line copies the break of the file's first line, and CRLF
// is used when there is none. A missing final break is added first. CR and LF in a value turn into
// blanks, each invalid UTF-8 byte into one '?'.
INSTANTIATE_TEST_SUITE_P(
    Edits, IniEditing,
    testing::Values(
        EditCase{"new file: GBK header and item, CRLF", "", kSectionGbk, kKeyGbk, "5",
                 "[" + kSectionGbk + "]\r\n" + kKeyGbk + "=5\r\n"},
        EditCase{"in place, the blanks before the value kept", "[S]\r\nK = 1  \r\nL=2\r\n", "S",
                 "K", "5", "[S]\r\nK = 5\r\nL=2\r\n"},
        EditCase{"in place, quoted value", "[S]\nK=\"1\"\n", "S", "K", "5", "[S]\nK=5\n"},
        EditCase{"new key after the last item, before the gap to the next section",
                 "[S]\nA=1\n\n; next\n[T]\nB=2\n", "S", "K", "5",
                 "[S]\nA=1\nK=5\n\n; next\n[T]\nB=2\n"},
        EditCase{"new key after a line without '='", "[S]\nA=1\nloose\n\n", "S", "K", "5",
                 "[S]\nA=1\nloose\nK=5\n\n"},
        EditCase{"new key in an empty section", "[S]\n\n[T]\n", "S", "K", "5", "[S]\nK=5\n\n[T]\n"},
        EditCase{"new key after a last line without a break", "[S]\nA=1", "S", "K", "5",
                 "[S]\nA=1\nK=5\n"},
        EditCase{"new key takes the break of the first line", "[S]\r\nA=1\n", "S", "K", "5",
                 "[S]\r\nA=1\nK=5\r\n"},
        EditCase{"new section after a last line without a break", "[T]\r\nB=2", "S", "K", "5",
                 "[T]\r\nB=2\r\n[S]\r\nK=5\r\n"},
        EditCase{"first of duplicate sections and keys", "[S]\nK=1\nK=2\n[S]\nK=3\n", "S", "K", "5",
                 "[S]\nK=5\nK=2\n[S]\nK=3\n"},
        EditCase{"CR and LF in a value become blanks", "[S]\nK=1\n", "S", "K", "7\r\n[X]",
                 "[S]\nK=7  [X]\n"},
        EditCase{"empty value keeps the key", "[S]\nK=1\n", "S", "K", "", "[S]\nK=\n"},
        EditCase{"GBK section name with ']' as a second byte", "[" + kBracketTrail + "]\nA=1\n",
                 kBracketTrail, "K", "5", "[" + kBracketTrail + "]\nA=1\nK=5\n"},
        EditCase{"UTF-8 file gets UTF-8 names, BOM kept", kBom + "[" + kSectionUtf8 + "]\nA=1\n",
                 kSectionGbk, kKeyGbk, "5",
                 kBom + "[" + kSectionUtf8 + "]\nA=1\n" + kKeyUtf8 + "=5\n"},
        EditCase{"UTF-8 file gets a UTF-8 section", "[" + kOtherUtf8 + "]\r\n", kSectionGbk,
                 kKeyGbk, "5",
                 "[" + kOtherUtf8 + "]\r\n[" + kSectionUtf8 + "]\r\n" + kKeyUtf8 + "=5\r\n"},
        EditCase{"UTF-8 file: value bytes that are not UTF-8 become '?'", "[" + kOtherUtf8 + "]\n",
                 kOtherUtf8, "K", "1\xC4\xE3", "[" + kOtherUtf8 + "]\nK=1??\n"},
        EditCase{"file holding only a BOM", kBom, "S", "K", "5", kBom + "[S]\r\nK=5\r\n"}));

// Each name listed here would not read back as itself. The cases are an empty name, ']' or a break
// in a section, a key holding '=' or a break, a key starting with '[', ';', '#' or a blank, and a
// key ending in a blank. setItem returns false and leaves the bytes as they were.
TEST(IniEditing, RefusesNamesTheFileCannotHoldAndChangesNothing) {
    const std::string before = "[S]\nK=1\n";
    const struct {
        std::string section;
        std::string key;
    } cases[] = {
        {"", "K"},   {"A]B", "K"}, {"A\nB", "K"}, {"S", ""},    {"S", "A=B"},  {"S", "[A"},
        {"S", ";A"}, {"S", "#A"},  {"S", " A"},   {"S", "A\t"}, {"S", "A\rB"},
    };
    for (const auto& c : cases) {
        IniDocument document(before);
        EXPECT_FALSE(document.setItem(c.section, c.key, "5")) << c.section << "/" << c.key;
        EXPECT_EQ(document.bytes(), before);
    }
    // A UTF-8 file cannot take a GBK name outside the name table (你 in GBK).
    IniDocument utf8("[" + kOtherUtf8 + "]\n");
    // A GBK name with no UTF-8 form in the table cannot be written into a UTF-8 file, so it is
    // refused.
    EXPECT_FALSE(utf8.setItem("\xC4\xE3", "K", "5"));
    EXPECT_EQ(utf8.bytes(), "[" + kOtherUtf8 + "]\n");
}

// Round trip: the edit adds the names in UTF-8, and the reread file is detected as Utf8 and still
// gives the value under the GBK names.
TEST(IniEditing, AnEditedUtf8FileStaysUtf8AndReadsBack) {
    IniDocument document("[" + kOtherUtf8 + "]\n");
    ASSERT_TRUE(document.setItem(kSectionGbk, kKeyGbk, "12"));
    const IniDocument reread(document.bytes());
    EXPECT_EQ(reread.encoding(), IniEncoding::Utf8);
    EXPECT_EQ(reread.item(kSectionGbk, kKeyGbk), "12");
}

}  // namespace
}  // namespace vorlath
