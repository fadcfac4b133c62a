// The bytes of one INI file, read and edited in place.
//
// Accepted forms (read):
//   [section]            a section header; the name is every byte between '[' and the first
//                        ']' after it, untrimmed; blanks before '[' are allowed
//   key=value            an item; blanks (space, tab) around the key, around '=' and at the
//                        end of the value are ignored; one pair of matching quotes ("..." or
//                        '...') around the whole value is removed
//   ; text   # text      comment lines (after optional blanks); blank lines
// Lines end in CRLF or LF, mixed freely. Any other line, and items before the first section
// header, are kept but mean nothing. The first section of a name wins, and within it the
// first item of a key. Names compare byte for byte (no case folding).
//
// Encodings: names are handed in and out as GBK bytes. A file that starts with the UTF-8
// byte-order mark, or that has non-ASCII bytes and is valid UTF-8 throughout, is a UTF-8
// file: its names are converted through gbk_names.h on the way in and out, and new names
// are written in UTF-8. Any other file (GBK, plain ASCII, empty) is a GBK file.
//
// Editing (setItem) changes only the bytes it must: a value is replaced in place, a missing
// key becomes a new line after the last item of its section, a missing section is appended
// at the end with the file's own line ending (CRLF for a file that has none yet).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlath {

enum class IniEncoding { Gbk, Utf8, Utf8WithBom };

class IniDocument {
public:
    // An empty document: what a file that does not exist yet becomes (GBK, CRLF).
    IniDocument() = default;
    // Takes the whole file as read; detects its encoding once, here.
    explicit IniDocument(std::string bytes);

    IniEncoding encoding() const { return encoding_; }
    const std::string& bytes() const { return bytes_; }

    // Every section header's name in file order (duplicates included), as GBK where the
    // name converts; a UTF-8 name with characters outside the table stays as it is.
    std::vector<std::string> sectionNames() const;

    // The value of `key` in the first section named `section`; empty when either is absent.
    std::string item(std::string_view section, std::string_view key) const;

    // Sets `key` in `section` to `value`. A value never spans lines: each CR and each LF
    // in it is written as a blank. False (and nothing changed) for a name the file cannot
    // hold: empty, holding a line break, a key holding '=', starting with '[' ';' '#',
    // starting or ending with a blank, or a section name holding ']'.
    bool setItem(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string bytes_;
    IniEncoding encoding_ = IniEncoding::Gbk;
};

}  // namespace vorlath
