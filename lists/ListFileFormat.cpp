#include "lists/ListFileFormat.h"

#include "common/ReadWholeFile.h"
#include "platform/AtomicFile.h"
#include "platform/LocalText.h"

#include <QFile>
#include <QStringDecoder>

#include <string>
#include <vector>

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

// A surrogate without its partner has no UTF-8 form: it becomes U+FFFD when read, so that
// saving and reading the list again gives the same entry.
void replaceLoneSurrogates(QString& text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

// Splits at CR LF, a lone CR or a lone LF; a last line without terminator counts.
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
        piece(start, i - start);
        i += (c == '\r' && i + 1 < size && text.at(i + 1) == '\n') ? 2 : 1;
        start = i;
    }
    if (start < size)
        piece(start, size - start);
}

// One line of 8-bit text: UTF-8 where it is valid UTF-8, else GBK. Each line is decided on its
// own, so one line from another system never turns the others into mojibake.
QString decodeLine(const QByteArray& line)
{
    if (platform::isValidUtf8(line)) {
        // A U+FEFF at the start of a line is part of the entry, not a mark to drop.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(line);
    }
    return platform::decodeGbk(line);
}

} // namespace

bool isListableEntry(const QString& entry)
{
    for (const QChar c : entry) {
        if (c.unicode() == 0 || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

QStringList decodeListText(const QByteArray& bytes)
{
    QStringList lines;
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        QString text = decodeUtf16(bytes.mid(2), !littleEndian);
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
        replaceLoneSurrogates(text);
        splitLines(text, [&](qsizetype from, qsizetype length) { lines.append(text.mid(from, length)); });
        return lines;
    }
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    splitLines(text, [&](qsizetype from, qsizetype length) { lines.append(decodeLine(text.mid(from, length))); });
    return lines;
}

QByteArray encodeListText(const QStringList& entries)
{
    QByteArray bytes;
    qsizetype estimate = 0;
    for (const QString& entry : entries)
        estimate += entry.size() + 2;
    bytes.reserve(estimate + 3);
    for (const QString& entry : entries) {
        // An entry that would split or end the list has no line of its own: it is left out.
        if (!isListableEntry(entry))
            continue;
        // A first entry that starts with U+FEFF would be taken for a byte-order mark and lose
        // it: a mark in front keeps it.
        if (bytes.isEmpty() && entry.startsWith(QChar(0xFEFF)))
            bytes.append("\xEF\xBB\xBF", 3);
        bytes.append(entry.toUtf8());
        bytes.append("\r\n", 2);
    }
    return bytes;
}

namespace {

// Lists are read whole; a file far beyond any list (a movie chosen by mistake) is refused
// instead of filling the memory.
constexpr std::size_t LargestList = std::size_t(256) << 20;

Result<QByteArray> readListBytes(const QString& fileName)
{
    Result<std::vector<std::uint8_t>> read = readWholeFile(QFile::encodeName(fileName).toStdString(), LargestList);
    if (!read.ok()) {
        const Error& error = read.error();
        if (error.kind == ErrorKind::Limit)
            return makeError(
                ErrorKind::Limit, QStringLiteral("文件“%1”太大，不是列表文件。").arg(fileName).toStdString());
        // The reason without the file's name, which the text names already.
        std::string reason = error.message;
        const std::string prefix = QFile::encodeName(fileName).toStdString() + ": ";
        if (reason.starts_with(prefix))
            reason.erase(0, prefix.size());
        return makeError(ErrorKind::Io,
            QStringLiteral("无法打开文件“%1”：%2").arg(fileName, QString::fromStdString(reason)).toStdString());
    }
    const std::vector<std::uint8_t>& bytes = read.value();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

Result<QStringList> readListFile(const QString& fileName)
{
    VELUMO_TRY_ASSIGN(const QByteArray bytes, readListBytes(fileName));
    return decodeListText(bytes);
}

Status writeListFile(const QString& fileName, const QStringList& entries)
{
    // A list that holds what its file holds is not written: closing never turns a list made
    // elsewhere (another code page, a byte-order mark) into another file.
    if (const Result<QByteArray> old = readListBytes(fileName); old.ok() && decodeListText(old.value()) == entries)
        return {};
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
