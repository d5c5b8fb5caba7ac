#pragma once

#include "engine/bitmap/PixelReservation.h"

#include <QImage>

#include <mutex>
#include <new>

namespace velumo::engine {

// The decoded picture of a bitmap character, made by `decode` on the first call only. A failed
// decode gives its memory reservation back; `dropSource` then frees the encoded bytes either
// way, so only the pixels stay. Nothing when there is no picture.
template <typename Decode, typename DropSource>
const QImage* decodeOnce(
    std::once_flag& once, QImage& image, PixelReservation& memory, Decode decode, DropSource dropSource)
{
    std::call_once(once, [&] {
        try {
            image = decode();
        } catch (const std::bad_alloc&) {
            // Buffers within the limits can still fail on a full machine: no picture then.
            image = QImage();
        }
        if (image.isNull())
            memory.release();
        dropSource();
    });
    return image.isNull() ? nullptr : &image;
}

} // namespace velumo::engine
