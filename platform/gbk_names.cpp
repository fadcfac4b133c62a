// The character table behind gbkToUtf8 / utf8ToGbk.
#include "platform/gbk_names.h"

#include <array>
#include <cstdint>

namespace vorlath {

namespace {

// One Chinese character in both encodings: two GBK bytes, three UTF-8 bytes.
struct CharPair {
    std::string_view gbk;
    std::string_view utf8;
};

// Every character of "端口设置", of the fifteen keys (并口地址, X步进, X方向, X反相,
// X脉冲数, ..., 最大进给速度, 最大铣削速度) and of the keys after them (X加速度, X起始速度,
// 程序暂停, 选择停, 安全高度, 驱动细分, 换刀位置X, 换刀后对刀, 对刀位置X, X反向间隙); the Latin
// letters are plain ASCII.
constexpr std::array<CharPair, 46> kTable{{
    {"\xB6\xCB", "\xE7\xAB\xAF"},  // 端
    {"\xBF\xDA", "\xE5\x8F\xA3"},  // 口
    {"\xC9\xE8", "\xE8\xAE\xBE"},  // 设
    {"\xD6\xC3", "\xE7\xBD\xAE"},  // 置
    {"\xB2\xA2", "\xE5\xB9\xB6"},  // 并
    {"\xB5\xD8", "\xE5\x9C\xB0"},  // 地
    {"\xD6\xB7", "\xE5\x9D\x80"},  // 址
    {"\xB2\xBD", "\xE6\xAD\xA5"},  // 步
    {"\xBD\xF8", "\xE8\xBF\x9B"},  // 进
    {"\xB7\xBD", "\xE6\x96\xB9"},  // 方
    {"\xCF\xF2", "\xE5\x90\x91"},  // 向
    {"\xB7\xB4", "\xE5\x8F\x8D"},  // 反
    {"\xCF\xE0", "\xE7\x9B\xB8"},  // 相
    {"\xC2\xF6", "\xE8\x84\x89"},  // 脉
    {"\xB3\xE5", "\xE5\x86\xB2"},  // 冲
    {"\xCA\xFD", "\xE6\x95\xB0"},  // 数
    {"\xD7\xEE", "\xE6\x9C\x80"},  // 最
    {"\xB4\xF3", "\xE5\xA4\xA7"},  // 大
    {"\xB8\xF8", "\xE7\xBB\x99"},  // 给
    {"\xCB\xD9", "\xE9\x80\x9F"},  // 速
    {"\xB6\xC8", "\xE5\xBA\xA6"},  // 度
    {"\xCF\xB3", "\xE9\x93\xA3"},  // 铣
    {"\xCF\xF7", "\xE5\x89\x8A"},  // 削
    {"\xBC\xD3", "\xE5\x8A\xA0"},  // 加
    {"\xC6\xF0", "\xE8\xB5\xB7"},  // 起
    {"\xCA\xBC", "\xE5\xA7\x8B"},  // 始
    {"\xB3\xCC", "\xE7\xA8\x8B"},  // 程
    {"\xD0\xF2", "\xE5\xBA\x8F"},  // 序
    {"\xD4\xDD", "\xE6\x9A\x82"},  // 暂
    {"\xCD\xA3", "\xE5\x81\x9C"},  // 停
    {"\xD1\xA1", "\xE9\x80\x89"},  // 选
    {"\xD4\xF1", "\xE6\x8B\xA9"},  // 择
    {"\xB0\xB2", "\xE5\xAE\x89"},  // 安
    {"\xC8\xAB", "\xE5\x85\xA8"},  // 全
    {"\xB8\xDF", "\xE9\xAB\x98"},  // 高
    {"\xC7\xFD", "\xE9\xA9\xB1"},  // 驱
    {"\xB6\xAF", "\xE5\x8A\xA8"},  // 动
    {"\xCF\xB8", "\xE7\xBB\x86"},  // 细
    {"\xB7\xD6", "\xE5\x88\x86"},  // 分
    {"\xBB\xBB", "\xE6\x8D\xA2"},  // 换
    {"\xB5\xB6", "\xE5\x88\x80"},  // 刀
    {"\xCE\xBB", "\xE4\xBD\x8D"},  // 位
    {"\xBA\xF3", "\xE5\x90\x8E"},  // 后
    {"\xB6\xD4", "\xE5\xAF\xB9"},  // 对
    {"\xBC\xE4", "\xE9\x97\xB4"},  // 间
    {"\xCF\xB6", "\xE9\x9A\x99"},  // 隙
}};

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Rewrites `text` character by character: ASCII bytes stay, every other character must be
// a `width`-byte entry of the table found through `from`, replaced by its `to` form.
template <typename From, typename To>
std::optional<std::string> convert(std::string_view text, std::size_t width, From from, To to) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size();) {
        if (isAscii(text[i])) {
            out += text[i++];
            continue;
        }
        const std::string_view piece = text.substr(i, width);
        bool found = false;
        for (const CharPair& pair : kTable) {
            if (from(pair) == piece) {
                out += to(pair);
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
        i += width;
    }
    return out;
}

}  // namespace

std::optional<std::string> gbkToUtf8(std::string_view gbk) {
    return convert(
        gbk, 2, [](const CharPair& p) { return p.gbk; }, [](const CharPair& p) { return p.utf8; });
}

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
    return convert(
        utf8, 3, [](const CharPair& p) { return p.utf8; }, [](const CharPair& p) { return p.gbk; });
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;  // continuation byte as lead, C0/C1 overlongs, F5..FF
        }
        if (bytes.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF) return false;
        if (code >= 0xD800 && code <= 0xDFFF) return false;
        i += length;
    }
    return true;
}

}  // namespace vorlath
