// Reading one source line: comments and blanks out, then words and parameter assignments.
#include "importer/source_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace vorlath {

namespace {

// Letters are lowercase only, because stripLine lowers the case before parsing.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

std::string byteName(unsigned char c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", c);
    return buffer;
}

// A text of blanks only gives an empty view.
std::string_view trimmedBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "MSG, text" (the inside of a comment) -> "text".
std::optional<std::string> messageOf(std::string_view comment) {
    comment = trimmedBlanks(comment);
    // After trimming, the text needs three letters and then a comma at index 3: "msg, hi" passes,
    // while "MSG hi" and "MSG ,hi" do not.
    if (comment.size() < 4 || comment[3] != ',') return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = comment[i];
        // Clearing bit 0x20 folds lowercase ASCII to upper, so "msg" and "Msg" both match.
        if ((c & ~0x20) != "MSG"[i]) return std::nullopt;
    }
    return std::string(trimmedBlanks(comment.substr(4)));
}

// Removes comments "( ... )" and "; ...", blanks and '?', and lowers the case. Anything but
// printable ASCII outside a comment is refused. Empty result: nothing but those.
std::optional<NoteMessage> stripLine(std::string_view text, SourceLine& line, std::string& kept) {
    // `ignored` records the last kind of ignored content on the line; a later one overwrites an
    // earlier one.
    std::optional<NoteCode>& ignored = line.ignored;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '(') {
            const std::size_t close = text.find(')', i);
            // An unclosed '(' refuses the whole line.
            if (close == std::string_view::npos) return NoteMessage{NoteCode::CommentNotClosed};
            ignored = NoteCode::Comment;
            // Only the first MSG comment on a line is kept.
            if (!line.message) line.message = messageOf(text.substr(i + 1, close - i - 1));
            // Comments do not nest: the first ')' ends the comment, and the loop's ++i steps past
            // it.
            i = close;
        } else if (c == ';') {
            ignored = NoteCode::Comment;
            // Everything after ';' is comment.
            break;
        } else if (c == ' ' || c == '\t') {
        } else if (c == '?') {
            ignored = NoteCode::StatusQuery;
        } else if (c > 0x20 && c < 0x7F) {
            kept.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        } else {
            // A control byte or a byte of 0x7F or more outside a comment refuses the line, and is
            // named like "0xE9".
            return NoteMessage{NoteCode::UnexpectedByte, {byteName(c)}};
        }
    }
    return std::nullopt;
}

class LineParser {
public:
    LineParser(std::string_view text, const ParameterTable& parameters)
        : text_(text), parameters_(parameters) {}

    std::optional<NoteMessage> parse(SourceLine& line) {
        // The loop ends at the end of the text or at the first failure, because fail moves at_ to
        // the end.
        while (at_ < text_.size() && !error_) {
            const char c = text_[at_];
            if (c == '#') {
                assignment(line);
            } else if (c == 'o') {
                fail({NoteCode::OWords});
            } else if (isLetter(c)) {
                ++at_;
                // The value is read right after its letter; the letter is passed in uppercase so
                // messages quote it as written in the source.
                const std::optional<double> value = valueOf(std::string(1, c - 'a' + 'A'));
                // An N word's value is still checked, so a bad number refuses the line, but the
                // word itself is dropped.
                if (value && c != 'n')
                    line.words.push_back({static_cast<char>(c - 'a' + 'A'), *value});
            } else {
                // A character that starts no word or assignment, such as a digit or '=' out of
                // place, refuses the line.
                fail({NoteCode::UnexpectedCharacter, {std::string(1, c)}});
            }
        }
        return error_;
    }

private:
    void assignment(SourceLine& line) {
        const std::optional<std::string> name = parameterName();
        if (!name) return;
        // A parameter at the start of a word has to be an assignment; reading its value is done
        // only after a letter, in valueOf.
        if (at_ >= text_.size() || text_[at_] != '=') {
            fail({NoteCode::ParameterOutsideAssignment, {*name}});
            return;
        }
        ++at_;
        const std::optional<double> value = valueOf("#<" + *name + ">");
        // Assignments are only collected here. Values are read from the table passed in, so in
        // "#<a>=1 X#<a>" the X gets the value `a` had before this line.
        if (value) line.assignments.emplace_back(*name, *value);
    }

    // "#<name>" at at_; numbered parameters (#1, #5220) have machine meanings: refused.
    std::optional<std::string> parameterName() {
        // Steps past '#'.
        ++at_;
        if (at_ >= text_.size() || text_[at_] != '<') {
            fail({NoteCode::NumberedParameter});
            return std::nullopt;
        }
        const std::size_t close = text_.find('>', at_);
        // An empty name, "#<>", is refused the same way as an unclosed one.
        if (close == std::string_view::npos || close == at_ + 1) {
            fail({NoteCode::ParameterNameNotClosed});
            return std::nullopt;
        }
        // The name is the stripped text, so it is lowercase and has no blanks: "#<My Var>" is
        // named "myvar".
        std::string name(text_.substr(at_ + 1, close - at_ - 1));
        at_ = close + 1;
        return name;
    }

    // The value after a word letter or '=': a number or a parameter that is set.
    std::optional<double> valueOf(const std::string& what) {
        if (at_ < text_.size() && text_[at_] == '#') {
            const std::optional<std::string> name = parameterName();
            if (!name) return std::nullopt;
            const auto found = parameters_.find(*name);
            if (found == parameters_.end()) return fail({NoteCode::ParameterUnset, {*name}});
            return found->second;
        }
        std::size_t i = at_;
        bool negative = false;
        // One optional sign; it is applied after conversion, since from_chars gets the digits
        // only.
        if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) negative = text_[i++] == '-';
        const std::size_t digitsBegin = i;
        bool anyDigit = false;
        // Digits, an optional '.', then more digits: anyDigit needs a digit on either side, so
        // ".5" and "5." are read, but "." and "-" are not.
        for (; i < text_.size() && isDigit(text_[i]); ++i) anyDigit = true;
        if (i < text_.size() && text_[i] == '.') {
            for (++i; i < text_.size() && isDigit(text_[i]); ++i) anyDigit = true;
        }
        if (!anyDigit) {
            // With no digits, a following '[', '#' or letter marks an expression, as in "x-#<a>"
            // or "x[1+2]"; anything else, including the end of the text, is a missing number.
            if (i < text_.size() && (text_[i] == '[' || text_[i] == '#' || isLetter(text_[i]))) {
                return fail({NoteCode::Expression, {what}});
            }
            return fail({NoteCode::WithoutNumber, {what}});
        }
        std::string digits(text_.substr(digitsBegin, i - digitsBegin));
        if (digits.back() == '.') digits.pop_back();  // "10." reads as 10
        double value = 0.0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed);
        // An out-of-range or infinite result, such as a run of hundreds of nines, is refused as
        // NumberTooLarge.
        if (result.ec != std::errc() || !std::isfinite(value))
            return fail({NoteCode::NumberTooLarge, {what}});
        // at_ moves past the number only on success.
        at_ = i;
        return negative ? -value : value;
    }

    // It returns nullopt_t so that value readers can return fail(...) directly; only the first
    // reason is kept.
    std::nullopt_t fail(NoteMessage reason) {
        if (!error_) error_ = std::move(reason);
        at_ = text_.size();
        return std::nullopt;
    }

    std::string_view text_;
    const ParameterTable& parameters_;
    std::size_t at_ = 0;
    std::optional<NoteMessage> error_;
};

}  // namespace

std::variant<SourceLine, NoteMessage> readSourceLine(std::string_view text,
                                                     const ParameterTable& parameters) {
    SourceLine line;
    const std::size_t first = text.find_first_not_of(" \t");
    // A blank line gives an empty SourceLine with nothing ignored.
    if (first == std::string_view::npos) return line;
    // '%' and '$' lines are recognised by their first non-blank character only, and the rest of
    // the line is not read.
    if (text[first] == '%') return line.ignored = NoteCode::PercentLine, line;
    if (text[first] == '$') return line.ignored = NoteCode::DollarLine, line;
    if (text[first] == '/') return NoteMessage{NoteCode::BlockDelete};
    std::string words;
    // Parsing runs on the stripped, lowercased text; the comment kind and message set during
    // stripping stay in `line`.
    if (auto error = stripLine(text, line, words)) return *error;
    if (auto error = LineParser(words, parameters).parse(line)) return *error;
    return line;
}

}  // namespace vorlath
