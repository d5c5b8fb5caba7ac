#include "engine/avm1/Utf16.h"

#include <QChar>

namespace velumo::engine::avm1 {

namespace {

// The code point at `i` (advancing it); a byte that starts no valid sequence is one
// Latin-1 character.
char32_t decodeAt(std::string_view text, std::size_t& i)
{
    auto byte = static_cast<unsigned char>(text[i]);
    std::size_t extra = byte >= 0xF8 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return byte;
    }
    char32_t code = byte & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return byte;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += extra + 1;
    return code;
}

} // namespace

void appendCodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = decodeAt(text, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        appendCodePoint(out, c);
    }
    return out;
}

std::size_t utf16Length(std::string_view text)
{
    bool ascii = true;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    return ascii ? text.size() : toUtf16(text).size();
}

namespace {

// The surrogate half a 3-byte sequence at `i` encodes, or 0.
char16_t surrogateAt(std::string_view text, std::size_t i)
{
    if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xED)
        return 0;
    auto b1 = static_cast<unsigned char>(text[i + 1]);
    auto b2 = static_cast<unsigned char>(text[i + 2]);
    if (b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80)
        return 0;
    return char16_t(0xD000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
}

} // namespace

std::string joinSurrogatePairs(std::string_view text)
{
    if (text.find('\xED') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char16_t high = surrogateAt(text, i);
        char16_t low = high >= 0xD800 && high < 0xDC00 ? surrogateAt(text, i + 3) : 0;
        if (low >= 0xDC00) {
            appendCodePoint(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            i += 6;
            continue;
        }
        out += text[i++];
    }
    return out;
}

namespace {

// The reference's table is Unicode's simple mapping of its time (up to 4.1), with Greek capitals
// and small letters paired by position (U+03A2 with U+03C2), Georgian capitals lowered to the
// Mkhedruli letters and the Greek letters with ypogegrammeni raised to their title forms.
bool inTable(char16_t unit)
{
    QChar::UnicodeVersion version = QChar::unicodeVersion(char32_t(unit));
    return version != QChar::Unicode_Unassigned && version <= QChar::Unicode_4_1;
}

} // namespace

char16_t lowerUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
    if (unit == 0x130)
        return u'i';
    if (unit >= 0x391 && unit <= 0x3AB)
        return char16_t(unit + 0x20);
    if (unit >= 0x10A0 && unit <= 0x10C5)
        return char16_t(unit + 0x30);
    auto mapped = char16_t(QChar::toLower(char32_t(unit)));
    return inTable(unit) && inTable(mapped) ? mapped : unit;
}

char16_t upperUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? char16_t(unit - 32) : unit;
    if (unit >= 0x3B1 && unit <= 0x3CB)
        return char16_t(unit - 0x20);
    if (unit == 0x3F2)
        return 0x3A3;
    auto mapped = char16_t(QChar::toUpper(char32_t(unit)));
    if (mapped == unit)
        mapped = char16_t(QChar::toTitleCase(char32_t(unit)));
    return inTable(unit) && inTable(mapped) ? mapped : unit;
}

std::string traceText(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (surrogateAt(text, i)) {
            out += "\xEF\xBF\xBD";
            i += 3;
            continue;
        }
        out += text[i++];
    }
    return out;
}

} // namespace velumo::engine::avm1
