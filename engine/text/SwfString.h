#pragma once

#include "common/ByteReader.h"

#include <QString>

namespace velumo::engine {

// Text bytes of a movie: UTF-8 from version 6 on; older movies carry the author's local code
// page, which for the movies we meet is most often GBK, so bytes that are not UTF-8 are read
// as GB18030 (falling back to Latin-1 where Qt lacks that codec).
QString decodeSwfString(Bytes bytes, int swfVersion);
// A NUL-terminated string from the reader, decoded as above.
Result<QString> readSwfString(ByteReader& reader, int swfVersion);

} // namespace velumo::engine
