#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velumo {

// The text of a .plt list file: one entry per line, nothing trimmed or validated.
// A leading byte-order mark selects UTF-16 LE, UTF-16 BE or UTF-8; without one the text is
// UTF-8 when it is valid UTF-8, else GBK (lists made on Chinese Windows). Lines end at CR LF,
// a lone CR or a lone LF; a last line without terminator counts; a NUL ends the text.
QStringList decodeListText(const QByteArray& bytes);

// Every entry followed by CR LF, UTF-8 without byte-order mark; an empty list gives no bytes.
QByteArray encodeListText(const QStringList& entries);

// Reads a whole list file. The error message is the text shown to the user.
Result<QStringList> readListFile(const QString& fileName);

// Replaces the file atomically, so a crash while saving never destroys a list.
Status writeListFile(const QString& fileName, const QStringList& entries);

} // namespace velumo
