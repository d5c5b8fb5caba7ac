#pragma once

#include <QByteArray>
#include <QString>

namespace velumo::platform {

// Text from a file of the user: UTF-8 (a byte-order mark is dropped); bytes that are not valid
// UTF-8 are taken as GBK, the code page of files made on Chinese Windows.
QString decodeLocalText(const QByteArray& bytes);

// GBK (read as GB18030, its superset) to Unicode through iconv; invalid bytes become U+FFFD.
QString decodeGbk(const QByteArray& bytes);

bool isValidUtf8(const QByteArray& bytes);

} // namespace velumo::platform
