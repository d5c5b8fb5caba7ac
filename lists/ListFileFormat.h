#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velumo {

// Whether a list file can hold `entry` on a line of its own: no NUL, CR or LF in it. Entries
// that fail are refused when they would be added, so they never split or end a list.
bool isListableEntry(const QString& entry);

// The text of a .plt list file: one entry per line, nothing trimmed or validated.
// A leading byte-order mark selects UTF-16 LE, UTF-16 BE or UTF-8 (only one mark is skipped);
// 8-bit lines are UTF-8 when they are valid UTF-8, else GBK (lists made on Chinese Windows),
// line by line. Lines end at CR LF, a lone CR or a lone LF; a last line without terminator
// counts; a NUL ends the text. A UTF-16 surrogate without its partner reads as U+FFFD.
QStringList decodeListText(const QByteArray& bytes);

// Every entry followed by CR LF, UTF-8 without byte-order mark (one is put in front when the
// first entry starts with U+FEFF, so it reads back whole); an empty list gives no bytes.
// Entries that isListableEntry() refuses are left out. Reading the result back gives the
// entries exactly.
QByteArray encodeListText(const QStringList& entries);

// Reads a whole list file (a regular file only, at most 256 MB). The error message is the text
// shown to the user.
Result<QStringList> readListFile(const QString& fileName);

// Replaces the file atomically, so a crash while saving never destroys a list; a link the user
// made is followed. A file that already holds exactly these entries is left as it is.
Status writeListFile(const QString& fileName, const QStringList& entries);

} // namespace velumo
