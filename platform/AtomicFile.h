#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace velumo::platform {

// Replaces the file at `path` with `bytes` so that a crash or a failed write never leaves half
// a file: a temporary file in the same folder is written, flushed to disk and renamed over the
// target. On failure the old file is untouched and the temporary file removed. An existing
// file keeps its permission bits.
Status writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace velumo::platform
