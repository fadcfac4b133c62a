// Line scanning and in-place editing of INI bytes; see ini_document.h for the forms.
#include "platform/ini_document.h"

#include <cstddef>
#include <optional>

#include "platform/gbk_names.h"

namespace vorlath {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class LineKind { Blank, Comment, Section, Item, Other };

// One line of the file as offsets into its bytes. [begin, contentEnd) is the text without
// the line break; end is the offset just past the break (or the end of the file).
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
    LineKind kind = LineKind::Other;
    std::string_view name;        // section name or key, in the file's encoding
    std::size_t afterEquals = 0;  // just past the '=' of an item
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;  // value without surrounding blanks (quotes still on)
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isGbkLead(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x81 && byte <= 0xFE;
}

// Offset of the ']' that closes a section name in [from, to), or npos. In GBK the second
// byte of a character may be 0x5D (']'), so GBK text is walked a character at a time;
// UTF-8 never uses ASCII bytes inside a character.
std::size_t findClosingBracket(std::string_view bytes, std::size_t from, std::size_t to,
                               IniEncoding encoding) {
    for (std::size_t i = from; i < to; ++i) {
        if (bytes[i] == ']') return i;
        if (encoding == IniEncoding::Gbk && isGbkLead(bytes[i]) && i + 1 < to) ++i;
    }
    return std::string_view::npos;
}

void classify(std::string_view bytes, IniEncoding encoding, Line& line) {
    std::size_t p = line.begin;
    while (p < line.contentEnd && isBlank(bytes[p])) ++p;
    if (p == line.contentEnd) {
        line.kind = LineKind::Blank;
        return;
    }
    if (bytes[p] == ';' || bytes[p] == '#') {
        line.kind = LineKind::Comment;
        return;
    }
    if (bytes[p] == '[') {
        const std::size_t close = findClosingBracket(bytes, p + 1, line.contentEnd, encoding);
        if (close == std::string_view::npos) return;  // Other: an unclosed header
        line.kind = LineKind::Section;
        line.name = bytes.substr(p + 1, close - p - 1);
        return;
    }
    const std::size_t equals = bytes.substr(0, line.contentEnd).find('=', p);
    if (equals == std::string_view::npos) return;  // Other: no '='
    std::size_t keyEnd = equals;
    while (keyEnd > p && isBlank(bytes[keyEnd - 1])) --keyEnd;
    if (keyEnd == p) return;  // Other: no key
    line.kind = LineKind::Item;
    line.name = bytes.substr(p, keyEnd - p);
    line.afterEquals = equals + 1;
    line.valueBegin = equals + 1;
    while (line.valueBegin < line.contentEnd && isBlank(bytes[line.valueBegin])) ++line.valueBegin;
    line.valueEnd = line.contentEnd;
    while (line.valueEnd > line.valueBegin && isBlank(bytes[line.valueEnd - 1])) --line.valueEnd;
}

std::vector<Line> scanLines(std::string_view bytes, IniEncoding encoding) {
    std::vector<Line> lines;
    std::size_t pos = encoding == IniEncoding::Utf8WithBom ? kUtf8Bom.size() : 0;
    while (pos < bytes.size()) {
        Line line;
        line.begin = pos;
        const std::size_t lf = bytes.find('\n', pos);
        line.contentEnd = lf == std::string_view::npos ? bytes.size() : lf;
        line.end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (lf != std::string_view::npos && lf > pos && bytes[lf - 1] == '\r') --line.contentEnd;
        classify(bytes, encoding, line);
        lines.push_back(line);
        pos = line.end;
    }
    return lines;
}

IniEncoding detectEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) return IniEncoding::Utf8WithBom;
    bool nonAscii = false;
    for (char c : bytes) nonAscii = nonAscii || static_cast<unsigned char>(c) >= 0x80;
    return nonAscii && isValidUtf8(bytes) ? IniEncoding::Utf8 : IniEncoding::Gbk;
}

// The line break the file already uses (that of its first line), CRLF for a file without.
std::string_view lineBreakOf(std::string_view bytes) {
    const std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) return "\r\n";
    return lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
}

std::string withoutLineBreaks(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

std::string_view withoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool isValidKey(std::string_view key) {
    if (key.empty() || hasLineBreak(key) || key.find('=') != std::string_view::npos) return false;
    if (key.front() == '[' || key.front() == ';' || key.front() == '#') return false;
    return !isBlank(key.front()) && !isBlank(key.back());
}

bool isValidSectionName(std::string_view name, IniEncoding encoding) {
    return !name.empty() && !hasLineBreak(name) &&
           findClosingBracket(name, 0, name.size(), encoding) == std::string_view::npos;
}

bool isUtf8File(IniEncoding encoding) { return encoding != IniEncoding::Gbk; }

// A name or value of a UTF-8 file as the GBK the callers speak; unchanged when it does not
// convert (and always in a GBK file).
std::string toCallerText(std::string_view text, IniEncoding encoding) {
    if (isUtf8File(encoding)) {
        if (std::optional<std::string> gbk = utf8ToGbk(text)) return *gbk;
    }
    return std::string(text);
}

// A caller's GBK name in the file's encoding; nothing when a UTF-8 file cannot hold it.
std::optional<std::string> toFileName(std::string_view name, IniEncoding encoding) {
    if (!isUtf8File(encoding)) return std::string(name);
    if (std::optional<std::string> utf8 = gbkToUtf8(name)) return utf8;
    if (isValidUtf8(name)) return std::string(name);
    return std::nullopt;
}

// A caller's value in the file's encoding. A UTF-8 file must stay valid UTF-8 (or it would
// be taken for GBK next time and lose its names), so bytes that cannot be converted are
// written as '?'.
std::string toFileValue(std::string_view value, IniEncoding encoding) {
    if (!isUtf8File(encoding)) return std::string(value);
    if (std::optional<std::string> utf8 = gbkToUtf8(value)) return *utf8;
    if (isValidUtf8(value)) return std::string(value);
    std::string out(value);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    return out;
}

bool sameName(std::string_view fileName, std::string_view callerName, IniEncoding encoding) {
    if (!isUtf8File(encoding)) return fileName == callerName;
    return toCallerText(fileName, encoding) == callerName;
}

// Index of the first header named `section`, or lines.size().
std::size_t findSection(const std::vector<Line>& lines, std::string_view section,
                        IniEncoding encoding) {
    std::size_t i = 0;
    while (i < lines.size() &&
           !(lines[i].kind == LineKind::Section && sameName(lines[i].name, section, encoding))) {
        ++i;
    }
    return i;
}

}  // namespace

IniDocument::IniDocument(std::string bytes)
    : bytes_(std::move(bytes)), encoding_(detectEncoding(bytes_)) {}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : scanLines(bytes_, encoding_)) {
        if (line.kind == LineKind::Section) names.push_back(toCallerText(line.name, encoding_));
    }
    return names;
}

std::string IniDocument::item(std::string_view section, std::string_view key) const {
    const std::vector<Line> lines = scanLines(bytes_, encoding_);
    for (std::size_t i = findSection(lines, section, encoding_) + 1;
         i < lines.size() && lines[i].kind != LineKind::Section; ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Item && sameName(line.name, key, encoding_)) {
            const std::string_view raw =
                std::string_view(bytes_).substr(line.valueBegin, line.valueEnd - line.valueBegin);
            return toCallerText(withoutQuotes(raw), encoding_);
        }
    }
    return {};
}

bool IniDocument::setItem(std::string_view section, std::string_view key, std::string_view value) {
    const std::optional<std::string> fileSection = toFileName(section, encoding_);
    const std::optional<std::string> fileKey = toFileName(key, encoding_);
    if (!fileSection || !fileKey || !isValidSectionName(*fileSection, encoding_) ||
        !isValidKey(*fileKey)) {
        return false;
    }
    const std::string fileValue = toFileValue(withoutLineBreaks(value), encoding_);
    const std::string_view lineBreak = lineBreakOf(bytes_);
    const std::vector<Line> lines = scanLines(bytes_, encoding_);

    const std::size_t header = findSection(lines, section, encoding_);
    if (header == lines.size()) {
        // New section at the end of the file, after a line break if the last line lacks one.
        const std::size_t prefix = encoding_ == IniEncoding::Utf8WithBom ? kUtf8Bom.size() : 0;
        if (bytes_.size() > prefix && bytes_.back() != '\n') bytes_ += lineBreak;
        bytes_ += '[' + *fileSection + ']';
        bytes_ += lineBreak;
        bytes_ += *fileKey + '=' + fileValue;
        bytes_ += lineBreak;
        return true;
    }

    std::size_t insertAfter = header;  // last meaningful line of the section so far
    for (std::size_t i = header + 1; i < lines.size() && lines[i].kind != LineKind::Section; ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Item && sameName(line.name, key, encoding_)) {
            // In place: key, '=' and the blanks after it stay; the old value goes. A value
            // that starts with blanks brings its own, so the old ones go too: otherwise
            // every save of the same value would add blanks in front of it.
            const bool valueHasLeadingBlank = !fileValue.empty() && isBlank(fileValue.front());
            const std::size_t from = valueHasLeadingBlank ? line.afterEquals : line.valueBegin;
            bytes_.replace(from, line.contentEnd - from, fileValue);
            return true;
        }
        if (line.kind == LineKind::Item || line.kind == LineKind::Other) insertAfter = i;
    }

    // New key after the section's last item, so the blank lines and comments that lead to
    // the next section stay in front of it.
    const std::size_t at = lines[insertAfter].end;
    // A last line of the file without a break of its own gets one first.
    const bool breakFirst = at == bytes_.size() && bytes_.back() != '\n';
    std::string newLine(breakFirst ? lineBreak : std::string_view());
    newLine += *fileKey;
    newLine += '=';
    newLine += fileValue;
    newLine += lineBreak;
    bytes_.insert(at, newLine);
    return true;
}

}  // namespace vorlath
