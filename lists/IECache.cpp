#include "lists/IECache.h"

#include "lists/FolderScan.h"
#include "lists/ListNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cstdio>

namespace velumo {

namespace {

constexpr auto kShellFoldersKey = "software\\microsoft\\windows\\currentversion\\explorer\\shell folders";

// A quoted user.reg string from `pos` (just after the opening quote): \\ \" \n \r \t \0 and
// \xHHHH escapes; non-ASCII text is stored as UTF-8.
QString unescapeRegString(const QByteArray& line, qsizetype pos, qsizetype* end)
{
    QByteArray utf8;
    QString text;
    auto flush = [&] {
        text += QString::fromUtf8(utf8);
        utf8.clear();
    };
    while (pos < line.size() && line.at(pos) != '"') {
        const char c = line.at(pos++);
        if (c != '\\' || pos >= line.size()) {
            utf8.append(c);
            continue;
        }
        const char e = line.at(pos++);
        switch (e) {
        case 'n':
            utf8.append('\n');
            break;
        case 'r':
            utf8.append('\r');
            break;
        case 't':
            utf8.append('\t');
            break;
        case '0':
            utf8.append('\0');
            break;
        case 'x': {
            unsigned value = 0;
            int digits = 0;
            while (digits < 4 && pos < line.size() && std::isxdigit(static_cast<unsigned char>(line.at(pos)))) {
                value = value * 16 + static_cast<unsigned>(QByteArray(1, line.at(pos)).toUInt(nullptr, 16));
                ++pos;
                ++digits;
            }
            flush();
            text += QChar(static_cast<char16_t>(value));
            break;
        }
        default:
            utf8.append(e);
            break;
        }
    }
    flush();
    if (end)
        *end = pos;
    return text;
}

// The key path of a section header "[Software\\Microsoft\\...] 1234567890", unescaped.
QString sectionKey(const QByteArray& line)
{
    const qsizetype close = line.lastIndexOf(']');
    if (close <= 0)
        return {};
    QByteArray key = line.mid(1, close - 1);
    key.replace("\\\\", "\\");
    return QString::fromUtf8(key);
}

} // namespace

QString readShellFolderValue(const QByteArray& userReg, const QString& valueName)
{
    bool inKey = false;
    const QString wanted = valueName.toLower();
    for (QByteArray line : userReg.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('[')) {
            inKey = sectionKey(line).toLower() == QLatin1String(kShellFoldersKey);
            continue;
        }
        if (!inKey || !line.startsWith('"'))
            continue;
        qsizetype pos = 0;
        const QString name = unescapeRegString(line, 1, &pos);
        if (name.toLower() != wanted)
            continue;
        // A plain string, or an expandable one (str(2)) as some prefixes store folders.
        const QByteArray rest = line.mid(pos);
        if (rest.startsWith("\"=\""))
            return unescapeRegString(line, pos + 3, nullptr);
        if (rest.startsWith("\"=str(2):\""))
            return unescapeRegString(line, pos + 10, nullptr);
        return {};
    }
    return {};
}

QString windowsPathInPrefix(const QString& prefix, const QString& windowsPath)
{
    if (windowsPath.size() < 2 || windowsPath.at(1) != QLatin1Char(':'))
        return {};
    const QChar drive = windowsPath.at(0).toLower();
    QString current = drive == QLatin1Char('c') ? joinFolder(prefix, QStringLiteral("drive_c"))
                                                : joinFolder(prefix, QStringLiteral("dosdevices/") + drive + ':');
    if (!QFileInfo(current).isDir())
        return {};
    const QStringList parts = windowsPath.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString next = joinFolder(current, part);
        if (!QFileInfo::exists(next)) {
            const QStringList names = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& name : names) {
                if (name.compare(part, Qt::CaseInsensitive) == 0) {
                    next = joinFolder(current, name);
                    break;
                }
            }
        }
        current = next;
    }
    return current;
}

QString ieCachePathInPrefix(const QString& prefix)
{
    QFile reg(joinFolder(prefix, QStringLiteral("user.reg")));
    if (!reg.open(QIODevice::ReadOnly))
        return {};
    const QString value = readShellFolderValue(reg.readAll(), QStringLiteral("Cache"));
    if (value.isEmpty())
        return {};
    return windowsPathInPrefix(prefix, value);
}

QString GetIECachePath()
{
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    return ieCachePathInPrefix(prefix);
}

void copyCacheSwf(const QString& folder, const QString& destination, const std::atomic<bool>* cancel)
{
    walkFolder(
        folder, QStringLiteral(".SWF"), true,
        [&](const QString& path) {
            const QFileInfo source(path);
            if (!source.isFile())
                return;
            const QString target = joinFolder(destination, source.fileName());
            if (source.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
                return;
            // Copied beside the target and renamed over it, so a failed copy keeps the old file.
            const QString partial = joinFolder(destination, QStringLiteral(".") + source.fileName() + ".part");
            QFile::remove(partial);
            if (!QFile::copy(path, partial))
                return;
            if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
                QFile::remove(partial);
        },
        cancel);
}

} // namespace velumo
