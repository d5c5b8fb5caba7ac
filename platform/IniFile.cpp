#include "platform/IniFile.h"

#include "common/ReadWholeFile.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace velumo {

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

Result<IniText> IniFile::readText() const
{
    const QString path = readPath();
    if (!QFileInfo::exists(path))
        return IniText();
    VELUMO_TRY_ASSIGN(
        const std::vector<std::uint8_t> bytes, readWholeFile(QFile::encodeName(path).toStdString(), kLargestFile));
    return IniText::decode(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return readValue(section, key).value_or(defaultValue.left(kMaxStringLength));
}

std::optional<QString> IniFile::readValue(const QString& section, const QString& key) const
{
    const Result<IniText> text = readText();
    std::optional<QString> found = text.ok() ? text.value().value(section, key) : std::nullopt;
    if (found && found->size() > kMaxStringLength) {
        int cut = kMaxStringLength;
        if (found->at(cut - 1).isHighSurrogate())
            --cut; // never leave half a character
        found->truncate(cut);
    }
    return found;
}

bool IniFile::sectionExists(const QString& section) const
{
    const Result<IniText> text = readText();
    return text.ok() && text.value().hasSection(section);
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
    // A file that exists but cannot be read is kept: writing would lose every other key in it.
    VELUMO_TRY_ASSIGN(IniText text, readText());
    const QByteArray before = text.encode();
    // A value that cannot stay on one line is left out; its key keeps the value it had.
    for (const IniValue& item : values)
        (void)text.set(item);
    const QByteArray after = text.encode();
    if (after == before && readPath() == m_path && QFileInfo::exists(m_path))
        return {};
    return platform::writeFileAtomically(m_path, after, AtomicFile::Links::FollowOwn);
}

} // namespace velumo
