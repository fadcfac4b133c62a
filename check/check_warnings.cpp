// The warning table and the scan of one line for surprises of the interpreter's rules.
#include "check/check_warnings.h"

#include <array>

#include "gcode/move_record.h"

namespace vorlath {

namespace {

// The one table of codes, severities and texts; a translation replaces the third column.
constexpr std::array<WarningInfo, kWarningCodeCount> kWarnings = {{
    {"comment-words", Severity::Danger, "注释中的词会被执行"},
    {"not-a-number", Severity::Danger, "坐标不是数字，按 0 执行"},
    {"arc", Severity::Danger, "圆弧按直线切削"},
    {"inch-units", Severity::Danger, "英制（G20）被忽略，按毫米执行"},
    {"relative", Severity::Danger, "相对坐标（G91）被忽略，按绝对坐标执行"},
    {"offset", Severity::Danger, "G92 不设偏移，其坐标会被移动"},
    {"home", Severity::Danger, "回零被忽略，单独的轴字按 0 移动"},
    {"canned-cycle", Severity::Danger, "固定循环不抬刀，刀具停在深处"},
    {"g0-prefix", Severity::Danger, "此 G 代码被当作 G0 或 G1 执行"},
    {"end-code", Severity::Danger, "此 M 代码既不结束也不暂停程序"},
    {"lower-case", Severity::Danger, "小写的词被忽略"},
    {"unknown-word", Severity::Info, "不支持的代码，不按其含义执行"},
    {"no-end", Severity::Info, "程序没有 M2，运行到文件末尾"},
    {"feed-ignored", Severity::Info, "F 进给被忽略，速度取自设置"},
    {"tool-control", Severity::Info, "主轴和换刀指令被忽略"},
    {"output-pin", Severity::Info, "M3/M4 打开、M5 关闭主轴/激光输出引脚"},
    {"tool-change", Severity::Info, "换刀：运行在此停下，换刀后继续"},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isLetter(char c) { return isUpper(c) || isLower(c); }

// What toNumber accepts as the start of a number: blanks, a sign, then a digit or a point
// followed by a digit. Anything else reads as 0.
bool beginsNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && isDigit(text[i])) return true;
    return i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1]);
}

// The number text of an address word: the digits and points after the letter.
std::string_view numberAfter(std::string_view line, std::size_t letterAt) {
    std::size_t end = letterAt + 1;
    while (end < line.size() && (isDigit(line[end]) || line[end] == '.')) ++end;
    return line.substr(letterAt + 1, end - letterAt - 1);
}

bool hasDigit(std::string_view text) {
    for (const char c : text) {
        if (isDigit(c)) return true;
    }
    return false;
}

// The whole-number value of a word's number ("02" and "2.0" are 2); -1 when it has a
// fraction or is too long to be one of the codes we know.
int wholeValue(std::string_view number) {
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    if (point != std::string_view::npos) {
        for (const char c : number.substr(point + 1)) {
            if (c != '0') return -1;
        }
    }
    int value = 0;
    for (const char c : whole) {
        if (c == '.' || value > 99999) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

WarningSet gWord(std::string_view number) {
    const int v = wholeValue(number);
    WarningSet found = 0;
    if (v == 2 || v == 3) found |= bitOf(WarningCode::Arc);
    if (v == 20) found |= bitOf(WarningCode::InchUnits);
    if (v == 91) found |= bitOf(WarningCode::Relative);
    if (v == 92) found |= bitOf(WarningCode::Offset);
    if (v == 28 || v == 30) found |= bitOf(WarningCode::Home);
    if (v == 73 || (v >= 81 && v <= 89)) found |= bitOf(WarningCode::CannedCycle);
    // The interpreter looks for "G0" and "G1" anywhere in a word, so any G word whose number
    // begins with 0 or 1 selects a speed (G01 the rapid one, as G0 is tested last).
    const bool plain = number == "0" || number == "1";
    if (!plain && (number[0] == '0' || number[0] == '1')) found |= bitOf(WarningCode::G0Prefix);
    if (found == 0 && !plain) found = bitOf(WarningCode::UnknownWord);
    return found;
}

// `startsWord`: the M stands first in a word between spaces, where the interpreter's end
// test ("the word begins with M2") looks.
WarningSet mWord(std::string_view number, bool startsWord, bool outputPinSet) {
    const int v = wholeValue(number);
    if (startsWord && number[0] == '2') {
        return number == "2" ? 0 : bitOf(WarningCode::UnknownWord);  // M20...: ends the run
    }
    if (v == 2 || v == 30 || v == 0 || v == 1) return bitOf(WarningCode::EndCode);
    if (outputPinSet && (v == 3 || v == 4 || v == 5)) return bitOf(WarningCode::OutputPin);
    if (v == 3 || v == 4 || v == 5 || v == 6 || v == 300) return bitOf(WarningCode::ToolControl);
    return bitOf(WarningCode::UnknownWord);
}

}  // namespace

const WarningInfo& warningInfo(WarningCode code) {
    return kWarnings[static_cast<std::size_t>(code)];
}

std::string_view severityName(Severity severity) {
    return severity == Severity::Danger ? "danger" : "info";
}

WarningSet LineWarningScanner::scan(std::string_view line) {
    markComments(line);
    return interpreterWords(line) | addressWords(line);
}

// "( ... )" up to the first ")" (or the end of the line), and everything from a ";" that
// stands outside parentheses.
void LineWarningScanner::markComments(std::string_view line) {
    comment_.assign(line.size(), false);
    bool inParentheses = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inParentheses) {
            comment_[i] = true;
            inParentheses = c != ')';
        } else if (c == '(') {
            comment_[i] = true;
            inParentheses = true;
        } else if (c == ';') {
            for (std::size_t j = i; j < line.size(); ++j) comment_[j] = true;
            return;
        }
    }
}

// The words as the interpreter sees them (split at single spaces), with the place where
// each of its tests hits: such a hit inside a comment acts all the same.
WarningSet LineWarningScanner::interpreterWords(std::string_view line) const {
    WarningSet found = 0;
    std::size_t begin = 0;
    while (begin <= line.size()) {
        std::size_t end = line.find(' ', begin);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view word = line.substr(begin, end - begin);
        const auto hitInComment = [&](std::size_t at) {
            if (at != std::string_view::npos && inComment(begin + at)) {
                found |= bitOf(WarningCode::CommentWords);
            }
        };
        if (word.starts_with("M2")) hitInComment(0);
        hitInComment(word.find("G1"));
        hitInComment(word.find("G0"));
        for (const char letter : {'X', 'Y', 'Z'}) {
            const std::size_t at = word.find(letter);
            if (at == std::string_view::npos) continue;
            hitInComment(at);
            if (!beginsNumber(word.substr(at + 1))) found |= bitOf(WarningCode::NotANumber);
        }
        begin = end + 1;
    }
    return found;
}

// The M at `at`, followed by `number`, is a whole word between spaces that pauses the run
// with the settings in force, exactly as the run decides it (asksPause over the interpreter's
// whole words M0/M00 and M1/M01).
bool LineWarningScanner::pausesHere(std::string_view line, std::size_t at,
                                    std::string_view number) const {
    const std::size_t end = at + 1 + number.size();
    const bool wholeWord =
        (at == 0 || line[at - 1] == ' ') && (end == line.size() || line[end] == ' ');
    if (!wholeWord) return false;
    const std::string_view word = line.substr(at, end - at);
    MoveRecord record;
    record.hasM0 = word == "M0" || word == "M00";
    record.hasM1 = word == "M1" || word == "M01";
    return asksPause(record, pauses_);
}

// The T or M at `at`, followed by `number`, is a whole word that the interpreter reads as a
// tool word with tool change on: "T" and one to five digits, or M6/M06.
bool LineWarningScanner::changesToolHere(std::string_view line, std::size_t at,
                                         std::string_view number) const {
    const std::size_t end = at + 1 + number.size();
    const bool wholeWord =
        (at == 0 || line[at - 1] == ' ') && (end == line.size() || line[end] == ' ');
    if (!toolChangeOn_ || !wholeWord) return false;
    if (line[at] == 'M') return number == "6" || number == "06";
    return number.size() <= 5 && number.find('.') == std::string_view::npos;
}

// Address words outside comments as a G-code author writes them: a letter that does not
// follow another letter, then a number.
WarningSet LineWarningScanner::addressWords(std::string_view line) const {
    WarningSet found = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inComment(i) || !isLetter(c) || (i > 0 && isLetter(line[i - 1]))) continue;
        if (isLower(c)) {
            // 'e' is left out: it is the exponent of a number such as 1e3.
            if (c != 'e' && beginsNumber(line.substr(i + 1, 3))) {
                found |= bitOf(WarningCode::LowerCase);
            }
            continue;
        }
        const std::string_view number = numberAfter(line, i);
        if (!hasDigit(number)) continue;
        switch (c) {
            case 'G':
                found |= gWord(number);
                break;
            case 'M':
                if (pausesHere(line, i, number) || changesToolHere(line, i, number)) break;
                found |= mWord(number, i == 0 || line[i - 1] == ' ', outputPinSet_);
                break;
            case 'F':
                found |= bitOf(WarningCode::FeedIgnored);
                break;
            case 'T':
                if (changesToolHere(line, i, number)) break;
                found |= bitOf(WarningCode::ToolControl);
                break;
            case 'S':
                found |= bitOf(WarningCode::ToolControl);
                break;
            default:
                break;
        }
    }
    return found;
}

}  // namespace vorlath
