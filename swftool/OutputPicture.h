#pragma once

#include "common/Result.h"
#include "swftool/Command.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <string>

namespace velumo::swftool {

// The size render and bench draw at: `requested` when given, else the movie's stage. Nothing,
// after a message that names the limit, when that size is beyond the output limits.
std::optional<QSize> chooseOutputSize(
    CommandIo& io, const std::string& movie, QSize stage, std::optional<QSize> requested);

// Writes `image` as a PNG file through an atomic file: the old picture stays whole when the
// disk fills, and a link at `path` is replaced, never written through.
Status writePngFile(const QImage& image, const std::string& path);

} // namespace velumo::swftool
