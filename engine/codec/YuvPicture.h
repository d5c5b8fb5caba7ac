#pragma once

#include <QImage>

#include <cstdint>

namespace velumo::engine {

// One decoded picture of 8-bit planar Y'CbCr 4:2:0 in studio range (luma 16..235, chroma
// 16..240), as the video codecs of SWF and FLV put out, with an optional full-resolution alpha
// plane (VP6 with alpha).
struct YuvPlanes {
    int width = 0;
    int height = 0;
    const std::uint8_t* luma = nullptr;
    int lumaStride = 0;
    const std::uint8_t* blue = nullptr; // Cb, half width and half height (rounded up)
    int blueStride = 0;
    const std::uint8_t* red = nullptr; // Cr
    int redStride = 0;
    const std::uint8_t* alpha = nullptr; // null when the picture is opaque
    int alphaStride = 0;
};

// The picture in premultiplied ARGB32, converted as the reference player converts video: BT.601
// coefficients in 16-bit fixed point, each chroma sample used for its 2 x 2 block of pixels
// without interpolation. A null image when memory runs out.
QImage yuvPictureToImage(const YuvPlanes& planes);

} // namespace velumo::engine
