#include "engine/text/FieldContent.h"

#include "engine/text/HtmlEntity.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velumo::engine {

namespace {

QString number(double value)
{
    // Sizes and margins are whole pixels in the written HTML.
    return QString::number(std::llround(value));
}

QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'&':
            out += u"&amp;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&apos;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QString colorText(std::uint32_t color)
{
    return QStringLiteral("#%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString alignName(TextAlign align)
{
    switch (align) {
    case TextAlign::Right:
        return QStringLiteral("RIGHT");
    case TextAlign::Center:
        return QStringLiteral("CENTER");
    case TextAlign::Justify:
        return QStringLiteral("JUSTIFY");
    case TextAlign::Left:
        break;
    }
    return QStringLiteral("LEFT");
}

// The FONT attributes of `format` that differ from `outer` (all of them when outer is null).
QString fontAttributes(const FieldFormat& format, const FieldFormat* outer)
{
    QString out;
    if (!outer || outer->font != format.font)
        out += QStringLiteral(" FACE=\"%1\"").arg(escaped(format.font));
    if (!outer || outer->size != format.size)
        out += QStringLiteral(" SIZE=\"%1\"").arg(number(format.size));
    if (!outer || outer->color != format.color)
        out += QStringLiteral(" COLOR=\"%1\"").arg(colorText(format.color));
    if (!outer || outer->letterSpacing != format.letterSpacing)
        out += QStringLiteral(" LETTERSPACING=\"%1\"").arg(number(format.letterSpacing));
    if (!outer || outer->kerning != format.kerning)
        out += QStringLiteral(" KERNING=\"%1\"").arg(format.kerning ? 1 : 0);
    return out;
}

bool sameFont(const FieldFormat& a, const FieldFormat& b)
{
    return a.font == b.font && a.size == b.size && a.color == b.color && a.letterSpacing == b.letterSpacing
        && a.kerning == b.kerning;
}

QString textFormatTag(const FieldFormat& format)
{
    QString attributes;
    if (format.leftMargin != 0)
        attributes += QStringLiteral(" LEFTMARGIN=\"%1\"").arg(number(format.leftMargin));
    if (format.rightMargin != 0)
        attributes += QStringLiteral(" RIGHTMARGIN=\"%1\"").arg(number(format.rightMargin));
    if (format.indent != 0)
        attributes += QStringLiteral(" INDENT=\"%1\"").arg(number(format.indent));
    if (format.blockIndent != 0)
        attributes += QStringLiteral(" BLOCKINDENT=\"%1\"").arg(number(format.blockIndent));
    if (format.leading != 0)
        attributes += QStringLiteral(" LEADING=\"%1\"").arg(number(format.leading));
    if (!format.tabStops.empty()) {
        QStringList stops;
        for (int stop : format.tabStops)
            stops.push_back(QString::number(stop));
        attributes += QStringLiteral(" TABSTOPS=\"%1\"").arg(stops.join(u','));
    }
    return attributes;
}

// The attributes of one tag: names lower-cased, values unquoted.
std::vector<std::pair<QString, QString>> tagAttributes(const QString& tag)
{
    std::vector<std::pair<QString, QString>> values;
    const qsizetype n = tag.size();
    qsizetype i = 0;
    while (i < n && !tag[i].isSpace() && tag[i] != u'/')
        ++i;
    while (i < n) {
        while (i < n && tag[i].isSpace())
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !tag[i].isSpace() && tag[i] != u'=' && tag[i] != u'/')
            ++i;
        if (i == nameStart) {
            ++i;
            continue;
        }
        const QString name = tag.mid(nameStart, i - nameStart).toLower();
        while (i < n && tag[i].isSpace())
            ++i;
        if (i >= n || tag[i] != u'=') {
            values.emplace_back(name, QString());
            continue;
        }
        ++i;
        while (i < n && tag[i].isSpace())
            ++i;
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
        values.emplace_back(name, value);
    }
    return values;
}

// The white space HTML text condenses: space, tab and line ends, not other spaces.
bool isHtmlSpace(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r';
}

std::optional<std::uint32_t> parseColor(const QString& text)
{
    if (!text.startsWith(u'#'))
        return std::nullopt;
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    return ok ? std::optional<std::uint32_t>(value & 0xFFFFFF) : std::nullopt;
}

} // namespace

void FieldContent::setText(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    normal.replace(u'\n', u'\r');
    m_text = normal;
    m_formats.assign(std::size_t(m_text.size()), m_newFormat);
}

void FieldContent::replace(qsizetype begin, qsizetype end, const QString& text)
{
    begin = std::clamp<qsizetype>(begin, 0, length());
    end = std::clamp<qsizetype>(end, begin, length());
    FieldFormat format = m_newFormat;
    if (begin < length())
        format = m_formats[std::size_t(begin)];
    else if (begin > 0)
        format = m_formats[std::size_t(begin - 1)];
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    normal.replace(u'\n', u'\r');
    m_text.replace(begin, end - begin, normal);
    m_formats.erase(m_formats.begin() + begin, m_formats.begin() + end);
    m_formats.insert(m_formats.begin() + begin, std::size_t(normal.size()), format);
}

const FieldFormat& FieldContent::formatAt(qsizetype index) const
{
    if (index < 0 || index >= length())
        return m_newFormat;
    return m_formats[std::size_t(index)];
}

qsizetype FieldContent::paragraphStart(qsizetype index) const
{
    index = std::clamp<qsizetype>(index, 0, length());
    while (index > 0 && m_text[index - 1] != u'\r')
        --index;
    return index;
}

qsizetype FieldContent::paragraphEnd(qsizetype index) const
{
    while (index < length() && m_text[index] != u'\r')
        ++index;
    return std::min(index + 1, length());
}

QString FieldContent::html() const
{
    QString out;
    // An empty field has no paragraph to write.
    if (m_text.isEmpty())
        return out;
    qsizetype start = 0;
    for (;;) {
        qsizetype stop = start;
        while (stop < length() && m_text[stop] != u'\r')
            ++stop;
        const FieldFormat& paragraph = start < length() ? m_formats[std::size_t(start)]
            : length() > 0                              ? m_formats.back()
                                                        : m_newFormat;
        const FieldFormat& first = start < stop ? m_formats[std::size_t(start)] : paragraph;
        const QString block = textFormatTag(paragraph);
        if (!block.isEmpty())
            out += QStringLiteral("<TEXTFORMAT%1>").arg(block);
        if (paragraph.bullet)
            out += QStringLiteral("<LI>");
        else
            out += QStringLiteral("<P ALIGN=\"%1\">").arg(alignName(paragraph.align));
        // A stack of open FONT tags: a run goes back to the innermost level with its font, or
        // opens one more level with what differs from the innermost.
        std::vector<FieldFormat> fonts{first};
        out += QStringLiteral("<FONT%1>").arg(fontAttributes(first, nullptr));
        // An empty paragraph still shows the styles of its break.
        if (start == stop) {
            QString body;
            if (first.underline)
                body = QStringLiteral("<U>%1</U>").arg(body);
            if (first.italic)
                body = QStringLiteral("<I>%1</I>").arg(body);
            if (first.bold)
                body = QStringLiteral("<B>%1</B>").arg(body);
            out += body;
        }
        qsizetype i = start;
        while (i < stop) {
            const FieldFormat& format = m_formats[std::size_t(i)];
            qsizetype runEnd = i + 1;
            while (runEnd < stop && m_formats[std::size_t(runEnd)] == format)
                ++runEnd;
            std::size_t level = fonts.size();
            while (level > 0 && !sameFont(fonts[level - 1], format))
                --level;
            if (level > 0) {
                while (fonts.size() > level) {
                    out += QStringLiteral("</FONT>");
                    fonts.pop_back();
                }
            } else {
                out += QStringLiteral("<FONT%1>").arg(fontAttributes(format, &fonts.back()));
                fonts.push_back(format);
            }
            QString body = escaped(QStringView(m_text).mid(i, runEnd - i));
            if (format.underline)
                body = QStringLiteral("<U>%1</U>").arg(body);
            if (format.italic)
                body = QStringLiteral("<I>%1</I>").arg(body);
            if (format.bold)
                body = QStringLiteral("<B>%1</B>").arg(body);
            if (!format.url.isEmpty())
                body = QStringLiteral("<A HREF=\"%1\" TARGET=\"%2\">%3</A>")
                           .arg(escaped(format.url), escaped(format.target), body);
            out += body;
            i = runEnd;
        }
        for (std::size_t level = 0; level < fonts.size(); ++level)
            out += QStringLiteral("</FONT>");
        out += paragraph.bullet ? QStringLiteral("</LI>") : QStringLiteral("</P>");
        if (!block.isEmpty())
            out += QStringLiteral("</TEXTFORMAT>");
        // A break at the very end closes the last paragraph; no empty one follows it.
        if (stop >= length() - 1)
            break;
        start = stop + 1;
    }
    return out;
}

void FieldContent::setHtml(const QString& html, const HtmlOptions& options)
{
    const bool condenseWhite = options.condenseWhite;
    m_text.clear();
    m_formats.clear();
    std::vector<FieldFormat> stack{m_newFormat};
    std::vector<QString> open; // element names, parallel to stack[1..]
    bool pendingBreak = false;
    bool lastWasSpace = !options.dropWhiteRuns;
    auto paragraphChange = [&](auto change) {
        change(stack.back());
        // The paragraph being written takes it too.
        for (qsizetype i = paragraphStart(length()); i < length(); ++i)
            change(m_formats[std::size_t(i)]);
    };
    // A paragraph's break takes the format of the text before it.
    // An empty paragraph's break has the format its element had.
    FieldFormat pendingFormat = m_newFormat;
    auto appendBreak = [&] {
        const bool emptyParagraph = m_text.isEmpty() || m_text.back() == u'\r';
        m_text += u'\r';
        m_formats.push_back(emptyParagraph ? (pendingBreak ? pendingFormat : stack.back()) : m_formats.back());
    };
    // TEXTFORMAT sets the paragraph attributes of the text inside it; a paragraph takes those
    // of its first character.
    auto textFormatChange = [&](auto change) { change(stack.back()); };
    auto append = [&](QChar ch) {
        if (pendingBreak) {
            appendBreak();
            pendingBreak = false;
        }
        m_text += ch;
        m_formats.push_back(stack.back());
    };
    auto appendText = [&](const QString& text) {
        if (text.isEmpty() || (options.dropWhiteRuns && std::all_of(text.begin(), text.end(), isHtmlSpace)))
            return;
        // Before SWF 8 each stretch of text condenses on its own.
        if (options.dropWhiteRuns)
            lastWasSpace = false;
        for (QChar ch : text) {
            if (ch == u'\n')
                ch = u'\r';
            if (condenseWhite && isHtmlSpace(ch)) {
                if (lastWasSpace)
                    continue;
                ch = u' ';
                lastWasSpace = true;
            } else {
                lastWasSpace = false;
            }
            if (ch == u'\r') {
                pendingBreak = false;
                m_text += u'\r';
                m_formats.push_back(stack.back());
                continue;
            }
            append(ch);
        }
    };
    auto push = [&](const QString& name) {
        stack.push_back(stack.back());
        open.push_back(name);
    };
    auto pop = [&](const QString& name) {
        for (std::size_t i = open.size(); i > 0; --i) {
            if (open[i - 1] == name) {
                open.resize(i - 1);
                stack.resize(i);
                return;
            }
        }
    };
    const qsizetype n = html.size();
    qsizetype i = 0;
    QString text;
    while (i < n) {
        const QChar ch = html[i];
        if (ch == u'&') {
            const qsizetype semi = html.indexOf(u';', i + 1);
            if (semi > i && semi - i <= 10) {
                const QString decoded = decodeHtmlEntity(html.mid(i + 1, semi - i - 1));
                if (!decoded.isEmpty()) {
                    text += decoded;
                    i = semi + 1;
                    continue;
                }
            }
            text += ch;
            ++i;
            continue;
        }
        if (ch != u'<') {
            text += ch;
            ++i;
            continue;
        }
        const qsizetype close = html.indexOf(u'>', i + 1);
        if (close < 0)
            break; // an unfinished tag ends the text
        appendText(text);
        text.clear();
        const QString tag = html.mid(i + 1, close - i - 1);
        i = close + 1;
        const bool closing = tag.startsWith(u'/');
        QString name = closing ? tag.mid(1) : tag;
        const qsizetype nameEnd
            = std::find_if(name.begin(), name.end(), [](QChar c) { return c.isSpace() || c == u'/'; }) - name.begin();
        name = name.left(nameEnd).toLower();
        if (closing) {
            if ((name == u"p" || name == u"li") && options.multiline) {
                pendingBreak = true;
                pendingFormat = stack.back();
                lastWasSpace = true;
            }
            pop(name);
            continue;
        }
        const auto attributes = tagAttributes(tag);
        if (name == u"br") {
            if (pendingBreak)
                appendBreak();
            m_text += u'\r';
            m_formats.push_back(stack.back());
            pendingBreak = false;
            lastWasSpace = true;
            continue;
        }
        if (name == u"p" || name == u"li") {
            // Opening a paragraph breaks nothing itself; the end of the one before does.
            if (options.multiline && pendingBreak)
                appendBreak();
            pendingBreak = false;
            push(name);
            if (name == u"li")
                paragraphChange([](FieldFormat& f) { f.bullet = true; });
            for (const auto& [key, value] : attributes) {
                if (key != u"align")
                    continue;
                const QString lower = value.toLower();
                const TextAlign align = lower == u"right" ? TextAlign::Right
                    : lower == u"center"                  ? TextAlign::Center
                    : lower == u"justify"                 ? TextAlign::Justify
                                                          : TextAlign::Left;
                paragraphChange([align](FieldFormat& f) { f.align = align; });
            }
            continue;
        }
        if (name == u"b" || name == u"i" || name == u"u") {
            push(name);
            FieldFormat& f = stack.back();
            (name == u"b" ? f.bold : name == u"i" ? f.italic : f.underline) = true;
            continue;
        }
        if (name == u"font") {
            push(name);
            FieldFormat& f = stack.back();
            for (const auto& [key, value] : attributes) {
                if (key == u"face")
                    f.font = value;
                else if (key == u"size") {
                    bool ok = false;
                    const double size = value.toDouble(&ok);
                    if (ok)
                        f.size = value.startsWith(u'+') || value.startsWith(u'-') ? f.size + size : size;
                } else if (key == u"color") {
                    if (auto color = parseColor(value))
                        f.color = *color;
                } else if (key == u"letterspacing" && options.spacingAttributes) {
                    f.letterSpacing = value.toDouble();
                } else if (key == u"kerning" && options.spacingAttributes) {
                    f.kerning = value.toInt() != 0;
                }
            }
            continue;
        }
        if (name == u"a") {
            push(name);
            FieldFormat& f = stack.back();
            for (const auto& [key, value] : attributes) {
                if (key == u"href")
                    f.url = value;
                else if (key == u"target")
                    f.target = value;
            }
            continue;
        }
        if (name == u"textformat") {
            push(name);
            for (const auto& [key, value] : attributes) {
                const double amount = value.toDouble();
                if (key == u"leftmargin")
                    textFormatChange([amount](FieldFormat& f) { f.leftMargin = amount; });
                else if (key == u"rightmargin")
                    textFormatChange([amount](FieldFormat& f) { f.rightMargin = amount; });
                else if (key == u"indent")
                    textFormatChange([amount](FieldFormat& f) { f.indent = amount; });
                else if (key == u"blockindent")
                    textFormatChange([amount](FieldFormat& f) { f.blockIndent = amount; });
                else if (key == u"leading")
                    textFormatChange([amount](FieldFormat& f) { f.leading = amount; });
                else if (key == u"tabstops") {
                    std::vector<int> stops;
                    for (const QString& part : value.split(u',', Qt::SkipEmptyParts))
                        stops.push_back(part.trimmed().toInt());
                    textFormatChange([&stops](FieldFormat& f) { f.tabStops = stops; });
                }
            }
            continue;
        }
        // Other elements are dropped; their text stays.
    }
    // A paragraph's end is a break when more text follows it, and in a multiline field always.
    appendText(text);
    if (pendingBreak && options.multiline)
        appendBreak();
}

} // namespace velumo::engine
