#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QImage>

namespace velumo {

// A baseline JPEG of the picture in 24-bit colour at `quality` (clamped to 30..100), written
// with libjpeg into memory.
Result<QByteArray> encodeJpeg(const QImage& picture, int quality);

} // namespace velumo
