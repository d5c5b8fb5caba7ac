#include "lists/ListFileFormat.h"

#include "platform/AtomicFile.h"
#include "platform/LocalText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace velumo {

namespace {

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

QString decodeWhole(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes.mid(2), false);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes.mid(2), true);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (platform::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return platform::decodeGbk(bytes);
}

} // namespace

QStringList decodeListText(const QByteArray& bytes)
{
    QString text = decodeWhole(bytes);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);

    QStringList lines;
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines.append(QString(data + start, i - start));
        i += (c == u'\r' && i + 1 < size && data[i + 1].unicode() == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < size)
        lines.append(QString(data + start, size - start));
    return lines;
}

QByteArray encodeListText(const QStringList& entries)
{
    QByteArray bytes;
    qsizetype estimate = 0;
    for (const QString& entry : entries)
        estimate += entry.size() + 2;
    bytes.reserve(estimate);
    for (const QString& entry : entries) {
        bytes.append(entry.toUtf8());
        bytes.append("\r\n", 2);
    }
    return bytes;
}

Result<QStringList> readListFile(const QString& fileName)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir()) {
        return makeError(ErrorKind::Io,
            QStringLiteral("无法打开文件“%1”：%2")
                .arg(fileName, QString::fromLocal8Bit(std::strerror(EISDIR)))
                .toStdString());
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return makeError(
            ErrorKind::Io, QStringLiteral("无法打开文件“%1”：%2").arg(fileName, file.errorString()).toStdString());
    }
    // Lists are read whole; a file far beyond any list (a movie chosen by mistake) is refused
    // instead of filling the memory.
    constexpr qint64 kLargestList = qint64(256) * 1024 * 1024;
    if (file.size() > kLargestList) {
        return makeError(ErrorKind::Limit, QStringLiteral("文件“%1”太大，不是列表文件。").arg(fileName).toStdString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return makeError(
            ErrorKind::Io, QStringLiteral("无法读取文件“%1”：%2").arg(fileName, file.errorString()).toStdString());
    }
    return decodeListText(bytes);
}

Status writeListFile(const QString& fileName, const QStringList& entries)
{
    Status written = platform::writeFileAtomically(fileName, encodeListText(entries), AtomicFile::Links::FollowOwn);
    if (!written.ok()) {
        return makeError(ErrorKind::Io,
            QStringLiteral("无法保存列表文件“%1”：%2")
                .arg(fileName, QString::fromStdString(written.error().message))
                .toStdString());
    }
    return {};
}

} // namespace velumo
