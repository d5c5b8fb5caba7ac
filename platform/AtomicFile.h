#pragma once

#include "common/AtomicFile.h"
#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace velumo::platform {

// Replaces the file at `path` with `bytes` so that a crash or a failed write never leaves half
// a file: a temporary file in the same folder is written, flushed to disk and renamed over the
// target. On failure the old file is untouched and the temporary file removed. An existing
// file keeps its permission bits. `links` as for AtomicFile: settings and list files follow the
// user's own links.
Status writeFileAtomically(
    const QString& path, const QByteArray& bytes, AtomicFile::Links links = AtomicFile::Links::Replace);

} // namespace velumo::platform
