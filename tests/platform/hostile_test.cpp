// The INI service on hostile values: a save of values the file already holds must not
// touch the file, whatever the values look like.
#include <gtest/gtest.h>

#include <string>

#include "platform/ini_document.h"

namespace vorlath {
namespace {

// Values that start with a blank (an operator's stray space in a settings box). The item
// keeps the blanks after '=' when its value is replaced in place, so without care each
// save of " 12" adds another blank in front of it: the file grows and is rewritten at
// every save although nothing changed.
TEST(IniHostileValues, SavingTheSameBlankLedValueAgainChangesNoByte) {
    for (const char* value : {" 12", "\t7", "  \"5\"  ", " "}) {
        IniDocument document(std::string("[s]\r\nk=1\r\n"));
        ASSERT_TRUE(document.setItem("s", "k", value));
        const std::string once = document.bytes();
        ASSERT_TRUE(document.setItem("s", "k", value));
        EXPECT_EQ(document.bytes(), once) << "value \"" << value << '"';
    }
}

}  // namespace
}  // namespace vorlath
