#pragma once

#include <QByteArray>
#include <QImage>

namespace velumo::skinart {

// A Windows bitmap file, 24 bits per pixel, bottom-up rows padded to four bytes, no palette and
// no compression. The bytes depend on the pixels only, so the output is reproducible.
QByteArray encodeBmp24(const QImage& image);

} // namespace velumo::skinart
