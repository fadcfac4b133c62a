// GBK <-> UTF-8 for the few Chinese characters of the settings file's section and key names.
//
// CNC.ini names its section and keys in GBK. A Linux editor may have saved the file in
// UTF-8 instead; the INI service converts names with these functions so the GBK constants
// still match. The table holds only the characters those names use (see gbk_names.cpp);
// that is all the program needs, and it keeps the build free of iconv or ICU.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlath {

// `gbk` made of ASCII and table characters, re-encoded as UTF-8. Nothing for any other
// byte sequence (a character outside the table, or a broken GBK pair).
std::optional<std::string> gbkToUtf8(std::string_view gbk);

// The reverse: `utf8` made of ASCII and table characters, as GBK. Nothing otherwise.
std::optional<std::string> utf8ToGbk(std::string_view utf8);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, <= U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace vorlath
