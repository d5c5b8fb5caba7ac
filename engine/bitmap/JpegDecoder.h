#pragma once

#include "common/ByteReader.h"
#include "common/Result.h"
#include "engine/bitmap/PixelReservation.h"

#include <QImage>

#include <cstdint>

namespace velumo::engine {

// Decodes one complete JPEG stream into opaque premultiplied ARGB32 (greyscale, YCbCr, RGB,
// CMYK and YCCK). The pixels are reserved in `memory` before they are allocated; a side beyond
// `maxSide`, a refused reservation or corrupt data gives an error, never an exit.
Result<QImage> decodeJpeg(Bytes jpeg, std::uint32_t maxSide, PixelReservation& memory);

} // namespace velumo::engine
