#include "shell/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/LocalText.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace velumo {

namespace {

struct KeyLine {
    QString key;
    QString value;
};

std::optional<QString> sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    const QString name = close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
    return name.trimmed();
}

std::optional<KeyLine> keyLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return std::nullopt;
    KeyLine result{trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed()};
    const QString& v = result.value;
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        result.value = v.mid(1, v.size() - 2);
    return result;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Profile values live on one line.
QString oneLine(const QString& value)
{
    QString result = value;
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

void setValue(QStringList& lines, const IniValue& item)
{
    qsizetype sectionStart = -1;
    qsizetype lastKeyOfSection = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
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
        if (const auto kv = keyLine(lines[i])) {
            lastKeyOfSection = i;
            if (sameName(kv->key, item.key)) {
                lines[i] = kv->key + QLatin1Char('=') + oneLine(item.value);
                return;
            }
        }
    }
    const QString newLine = item.key + QLatin1Char('=') + oneLine(item.value);
    if (sectionStart >= 0) {
        lines.insert(lastKeyOfSection + 1, newLine);
        return;
    }
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        lines.append(QString());
    lines.append(QLatin1Char('[') + item.section + QLatin1Char(']'));
    lines.append(newLine);
}

} // namespace

IniFile::IniFile(QString path, QString readFallback)
    : m_path(std::move(path))
    , m_fallback(std::move(readFallback))
{
}

QString IniFile::readPath() const
{
    if (m_fallback.isEmpty() || QFileInfo::exists(m_path))
        return m_path;
    return m_fallback;
}

QStringList IniFile::readLines() const
{
    QFile file(readPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = platform::decodeLocalText(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    bool inSection = false;
    bool seenSection = false;
    for (const QString& line : readLines()) {
        if (const auto name = sectionName(line)) {
            if (seenSection)
                break; // only the first section of that name counts
            inSection = sameName(*name, section);
            seenSection = inSection;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyLine(line); kv && sameName(kv->key, key)) {
            QString value = kv->value;
            if (value.size() > kMaxStringLength) {
                int cut = kMaxStringLength;
                if (value.at(cut - 1).isHighSurrogate())
                    --cut; // never leave half a character
                value.truncate(cut);
            }
            return value;
        }
    }
    return defaultValue.left(kMaxStringLength);
}

bool IniFile::sectionExists(const QString& section) const
{
    for (const QString& line : readLines()) {
        if (const auto name = sectionName(line); name && sameName(*name, section))
            return true;
    }
    return false;
}

int IniFile::parseInteger(const QString& text, int defaultValue)
{
    QString value = text.trimmed();
    if (value.isEmpty())
        return defaultValue;
    bool negative = false;
    if (value.startsWith(QLatin1Char('-')) || value.startsWith(QLatin1Char('+'))) {
        negative = value.front() == QLatin1Char('-');
        value.remove(0, 1);
    }
    bool ok = false;
    if (value.size() >= 3 && (value.startsWith(QLatin1String("0x")) || value.startsWith(QLatin1String("0X")))) {
        const QString digits = value.mid(2);
        // Eight hex digits at most; they wrap into a signed 32-bit value as a Windows colour would.
        if (digits.size() > 8)
            return defaultValue;
        const uint bits = digits.toUInt(&ok, 16);
        if (!ok || digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))
            return defaultValue;
        const int result = static_cast<int>(bits);
        return negative ? static_cast<int>(0u - bits) : result;
    }
    for (const QChar c : value) {
        if (!c.isDigit() || c.unicode() > 0x7F)
            return defaultValue;
    }
    const qlonglong magnitude = value.toLongLong(&ok, 10);
    if (!ok)
        return defaultValue;
    const qlonglong signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return defaultValue;
    return static_cast<int>(signedValue);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = readString(section, key, QString());
    return parseInteger(text, defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

Status IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    return writeValues({IniValue{section, key, value}});
}

Status IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

Status IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

Status IniFile::writeValues(const QList<IniValue>& values)
{
    QStringList lines = readLines();
    bool crlf = false;
    {
        QFile file(readPath());
        if (file.open(QIODevice::ReadOnly))
            crlf = file.read(4096).contains("\r\n");
    }
    for (const IniValue& item : values)
        setValue(lines, item);
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = lines.join(eol);
    text += eol;
    return platform::writeFileAtomically(m_path, text.toUtf8(), AtomicFile::Links::FollowOwn);
}

} // namespace velumo
