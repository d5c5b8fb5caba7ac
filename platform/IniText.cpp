#include "platform/IniText.h"

#include "platform/LocalText.h"

#include <QStringDecoder>

namespace velumo {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Blanks around a name or value, U+FEFF included: a doubled byte-order mark at the start of the
// file must not hide the first section.
QString trimmedText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool fitsOnOneLine(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return false;
    }
    return true;
}

QString decodeUtf16(const QByteArray& bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2; // an odd last byte is no code unit
    QString text(units, Qt::Uninitialized);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned a = data[2 * i];
        const unsigned b = data[2 * i + 1];
        text[i] = QChar(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    return text;
}

QByteArray encodeUtf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (const QChar c : QString(QChar(0xFEFF)) + text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

// Lines at CR LF, a lone CR or a lone LF; a last line without terminator counts. `piece` gets
// the line's start, its length and the length of its line end.
template <typename Text, typename Piece> void splitLines(const Text& text, Piece piece)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const auto c = text.at(i);
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        const qsizetype end = (c == '\r' && i + 1 < size && text.at(i + 1) == '\n') ? 2 : 1;
        piece(start, i - start, end);
        i += end;
        start = i;
    }
    if (start < size)
        piece(start, size - start, 0);
}

QString decodeLine(const QByteArray& line)
{
    if (platform::isValidUtf8(line)) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(line);
    }
    return platform::decodeGbk(line);
}

} // namespace

IniText IniText::decode(const QByteArray& bytes)
{
    IniText text;
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        text.m_form = littleEndian ? Form::Utf16Le : Form::Utf16Be;
        const QString whole = decodeUtf16(bytes.mid(2), !littleEndian);
        text.m_crlf = whole.contains(QLatin1String("\r\n"));
        splitLines(whole, [&](qsizetype from, qsizetype length, qsizetype end) {
            text.m_lines.append(Line{whole.mid(from, length), whole.mid(from + length, end), {}, true});
        });
        return text;
    }
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    text.m_form = bom ? Form::Utf8Bom : Form::Utf8;
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    text.m_crlf = body.contains("\r\n");
    splitLines(body, [&](qsizetype from, qsizetype length, qsizetype end) {
        const QByteArray raw = body.mid(from, length);
        text.m_lines.append(Line{decodeLine(raw), QString::fromLatin1(body.mid(from + length, end)), raw, true});
    });
    return text;
}

QByteArray IniText::encode() const
{
    const bool utf16 = m_form == Form::Utf16Le || m_form == Form::Utf16Be;
    if (utf16) {
        QString whole;
        for (const Line& line : m_lines)
            whole += line.text + line.end;
        return encodeUtf16(whole, m_form == Form::Utf16Be);
    }
    QByteArray bytes;
    if (m_form == Form::Utf8Bom)
        bytes.append("\xEF\xBB\xBF", 3);
    for (const Line& line : m_lines) {
        if (line.original) {
            bytes.append(line.raw);
        } else {
            // A first line that starts with U+FEFF would lose it to the mark test: a mark keeps it.
            if (bytes.isEmpty() && line.text.startsWith(QChar(0xFEFF)))
                bytes.append("\xEF\xBB\xBF", 3);
            bytes.append(line.text.toUtf8());
        }
        bytes.append(line.end.toLatin1());
    }
    return bytes;
}

QStringList IniText::lines() const
{
    QStringList result;
    result.reserve(m_lines.size());
    for (const Line& line : m_lines)
        result.append(line.text);
    return result;
}

void IniText::replaceLine(qsizetype index, const QString& text)
{
    Line& line = m_lines[index];
    line.text = text;
    line.raw.clear();
    line.original = false;
}

void IniText::insertLine(qsizetype index, const QString& text)
{
    // The line before ends with a line end, even when it was the file's unended last line.
    if (index > 0 && m_lines[index - 1].end.isEmpty())
        m_lines[index - 1].end = lineEnd();
    m_lines.insert(index, Line{text, lineEnd(), {}, false});
}

std::optional<QString> IniText::sectionName(const QString& line)
{
    const QString trimmed = trimmedText(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    const QString name = close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
    return trimmedText(name);
}

std::optional<IniText::KeyLine> IniText::keyLine(const QString& line)
{
    const QString trimmed = trimmedText(line);
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return std::nullopt;
    KeyLine result{trimmedText(trimmed.left(equals)), trimmedText(trimmed.mid(equals + 1))};
    const QString& v = result.value;
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        result.value = v.mid(1, v.size() - 2);
    return result;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const
{
    bool inSection = false;
    bool seenSection = false;
    for (const Line& entry : m_lines) {
        const QString& line = entry.text;
        if (const auto name = sectionName(line)) {
            if (seenSection)
                break; // only the first section of that name counts
            inSection = sameName(*name, section);
            seenSection = inSection;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyLine(line); kv && sameName(kv->key, key))
            return kv->value;
    }
    return std::nullopt;
}

bool IniText::hasSection(const QString& section) const
{
    for (const Line& line : m_lines) {
        if (const auto name = sectionName(line.text); name && sameName(*name, section))
            return true;
    }
    return false;
}

bool IniText::set(const IniValue& item)
{
    if (!fitsOnOneLine(item.value) || !fitsOnOneLine(item.key) || !fitsOnOneLine(item.section))
        return false;
    qsizetype sectionStart = -1;
    qsizetype lastKeyOfSection = -1;
    const QString newLine = item.key + QLatin1Char('=') + item.value;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines[i].text;
        if (const auto name = sectionName(line)) {
            if (sectionStart >= 0)
                break; // the section we found has ended
            if (sameName(*name, item.section)) {
                sectionStart = i;
                lastKeyOfSection = i;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (const auto kv = keyLine(line)) {
            lastKeyOfSection = i;
            if (sameName(kv->key, item.key)) {
                // A value that reads the same keeps the line as the user wrote it.
                const auto written = keyLine(kv->key + QLatin1Char('=') + item.value);
                if (!written || written->value != kv->value)
                    replaceLine(i, kv->key + QLatin1Char('=') + item.value);
                return true;
            }
        }
    }
    if (sectionStart >= 0) {
        insertLine(lastKeyOfSection + 1, newLine);
        return true;
    }
    qsizetype end = m_lines.size();
    while (end > 0 && trimmedText(m_lines[end - 1].text).isEmpty())
        --end;
    m_lines.erase(m_lines.begin() + end, m_lines.end());
    if (!m_lines.isEmpty())
        insertLine(m_lines.size(), QString());
    insertLine(m_lines.size(), QLatin1Char('[') + item.section + QLatin1Char(']'));
    insertLine(m_lines.size(), newLine);
    return true;
}

} // namespace velumo
