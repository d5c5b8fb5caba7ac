#include "engine/text/HtmlText.h"

#include "engine/text/HtmlEntity.h"

#include <utility>
#include <vector>

namespace velumo::engine {

namespace {

// A tag's attributes, read once per tag: names lower-cased, values unquoted. Text is parsed on
// every draw, so this avoids building a pattern per attribute.
class TagAttributes {
public:
    // `tag` is the text between '<' and '>'; the first word is the element name.
    explicit TagAttributes(const QString& tag)
    {
        const qsizetype n = tag.size();
        qsizetype i = 0;
        auto skipSpace = [&] {
            while (i < n && tag[i].isSpace())
                ++i;
        };
        while (i < n && !tag[i].isSpace() && tag[i] != u'/')
            ++i;
        while (i < n) {
            skipSpace();
            const qsizetype nameStart = i;
            while (i < n && !tag[i].isSpace() && tag[i] != u'=' && tag[i] != u'/')
                ++i;
            if (i == nameStart) {
                ++i; // a stray '/' or '='
                continue;
            }
            const QString name = tag.mid(nameStart, i - nameStart).toLower();
            skipSpace();
            if (i >= n || tag[i] != u'=') {
                m_values.emplace_back(name, QString());
                continue;
            }
            ++i;
            skipSpace();
            QString value;
            if (i < n && (tag[i] == u'"' || tag[i] == u'\'')) {
                const QChar quote = tag[i];
                const qsizetype end = tag.indexOf(quote, i + 1);
                const qsizetype stop = end < 0 ? n : end;
                value = tag.mid(i + 1, stop - i - 1);
                i = stop + 1;
            } else {
                const qsizetype start = i;
                while (i < n && !tag[i].isSpace())
                    ++i;
                value = tag.mid(start, i - start);
            }
            m_values.emplace_back(name, value);
        }
    }

    QString value(QStringView name) const
    {
        for (const auto& [key, value] : m_values) {
            if (key == name)
                return value;
        }
        return {};
    }

private:
    std::vector<std::pair<QString, QString>> m_values;
};

// The element name: the tag's first word, lower-cased, without a closing slash.
QString elementName(const QString& tag)
{
    const qsizetype start = tag.startsWith(u'/') ? 1 : 0;
    qsizetype end = start;
    while (end < tag.size() && !tag[end].isSpace() && tag[end] != u'/')
        ++end;
    return tag.mid(start, end - start).toLower();
}

std::optional<TextAlign> parseAlign(const QString& value)
{
    const QString v = value.toLower();
    if (v == u"left")
        return TextAlign::Left;
    if (v == u"right")
        return TextAlign::Right;
    if (v == u"center")
        return TextAlign::Center;
    if (v == u"justify")
        return TextAlign::Justify;
    return std::nullopt;
}

class Builder {
public:
    Builder(TextAlign align) { m_paragraphs.push_back(TextParagraph{align, {}}); }

    void text(const QString& text, const TextFormat& format)
    {
        if (text.isEmpty())
            return;
        auto& spans = m_paragraphs.back().spans;
        if (!spans.empty() && spans.back().format == format)
            spans.back().text += text;
        else
            spans.push_back(TextSpan{text, format});
    }
    void breakParagraph(TextAlign align) { m_paragraphs.push_back(TextParagraph{align, {}}); }
    void setAlign(TextAlign align) { m_paragraphs.back().align = align; }
    bool currentEmpty() const { return m_paragraphs.back().spans.empty(); }
    std::vector<TextParagraph> take() { return std::move(m_paragraphs); }

private:
    std::vector<TextParagraph> m_paragraphs;
};

} // namespace

std::vector<TextParagraph> HtmlText::plain(const QString& text, const TextFormat& base, TextAlign align)
{
    Builder builder(align);
    QString pending;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            builder.text(pending, base);
            pending.clear();
            builder.breakParagraph(align);
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            pending += ch;
        }
    }
    builder.text(pending, base);
    return builder.take();
}

std::vector<TextParagraph> HtmlText::parse(const QString& html, const TextFormat& base, TextAlign align)
{
    Builder builder(align);
    std::vector<TextFormat> formats{base};
    std::vector<QString> fontStack; // which closing tags pop a format
    TextAlign paragraphAlign = align;
    bool inParagraph = false;
    QString pending;
    auto flush = [&] {
        builder.text(pending, formats.back());
        pending.clear();
    };

    qsizetype i = 0;
    while (i < html.size()) {
        const QChar ch = html[i];
        if (ch == u'<') {
            const qsizetype close = html.indexOf(u'>', i + 1);
            if (close < 0) {
                pending += html.mid(i);
                break;
            }
            const QString tag = html.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
            const bool closing = tag.startsWith(u'/');
            const QString name = elementName(tag);
            flush();
            if (name == u"br" || name == u"sbr") {
                builder.breakParagraph(paragraphAlign);
            } else if (name == u"p" || name == u"li") {
                if (closing) {
                    builder.breakParagraph(align);
                    paragraphAlign = align;
                    inParagraph = false;
                } else {
                    if (inParagraph && !builder.currentEmpty())
                        builder.breakParagraph(align);
                    paragraphAlign = parseAlign(TagAttributes(tag).value(u"align")).value_or(align);
                    builder.setAlign(paragraphAlign);
                    inParagraph = true;
                }
            } else if (name == u"font" || name == u"b" || name == u"i" || name == u"u" || name == u"textformat"
                || name == u"span" || name == u"a") {
                if (closing) {
                    // Pop the innermost open tag of this name and everything opened inside it.
                    for (std::size_t k = fontStack.size(); k-- > 0;) {
                        if (fontStack[k] == name) {
                            fontStack.resize(k);
                            formats.resize(k + 1);
                            break;
                        }
                    }
                } else {
                    TextFormat format = formats.back();
                    if (name == u"b")
                        format.bold = true;
                    else if (name == u"i")
                        format.italic = true;
                    else if (name == u"u")
                        format.underline = true;
                    else if (name == u"font") {
                        const TagAttributes attributes(tag);
                        const QString color = attributes.value(u"color");
                        if (color.startsWith(u'#') && color.size() == 7) {
                            bool ok = false;
                            const uint rgb = color.mid(1).toUInt(&ok, 16);
                            if (ok)
                                format.color
                                    = Rgba{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
                        }
                        const QString size = attributes.value(u"size");
                        bool ok = false;
                        const double points = size.toDouble(&ok);
                        if (ok) {
                            // Sizes are pixels; a sign makes them relative.
                            const double pixels = (size.startsWith(u'+') || size.startsWith(u'-'))
                                ? format.size / TwipsPerPixel + points
                                : points;
                            format.size = std::clamp(pixels, 1.0, 1000.0) * TwipsPerPixel;
                        }
                        const QString kerning = attributes.value(u"kerning");
                        if (!kerning.isEmpty())
                            format.kerning = kerning == u"1" || kerning.compare(u"true", Qt::CaseInsensitive) == 0;
                        const QString face = attributes.value(u"face");
                        if (!face.isEmpty())
                            format.face = face;
                    }
                    formats.push_back(format);
                    fontStack.push_back(name);
                }
            }
            continue;
        }
        if (ch == u'&') {
            const qsizetype semi = html.indexOf(u';', i + 1);
            if (semi > i && semi - i <= 10) {
                const QString decoded = decodeHtmlEntity(html.mid(i + 1, semi - i - 1));
                if (!decoded.isEmpty()) {
                    pending += decoded;
                    i = semi + 1;
                    continue;
                }
            }
        }
        if (ch == u'\r' || ch == u'\n') {
            flush();
            builder.breakParagraph(paragraphAlign);
            if (ch == u'\r' && i + 1 < html.size() && html[i + 1] == u'\n')
                ++i;
            ++i;
            continue;
        }
        pending += ch;
        ++i;
    }
    flush();
    auto paragraphs = builder.take();
    // A closing </p> at the very end leaves no empty line behind it.
    if (paragraphs.size() > 1 && paragraphs.back().spans.empty())
        paragraphs.pop_back();
    return paragraphs;
}

} // namespace velumo::engine
