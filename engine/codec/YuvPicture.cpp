#include "engine/codec/YuvPicture.h"

#include <algorithm>

namespace velumo::engine {

namespace {

// BT.601 studio range to full range, scaled by 65536: 255 / 219 for luma, and for chroma
// 1.402, 0.344136, 0.714136 and 1.772 times 255 / 224. These constants, with rounding at the
// end and the chroma sample repeated over its block, give the reference's pictures of H.263
// and VP6 video pixel for pixel.
constexpr int LumaScale = 76309;
constexpr int RedFromCr = 104597;
constexpr int GreenFromCb = 25675;
constexpr int GreenFromCr = 53279;
constexpr int BlueFromCb = 132201;
constexpr int Half = 1 << 15;

inline std::uint32_t clampChannel(int scaled)
{
    return std::uint32_t(std::clamp(scaled >> 16, 0, 255));
}

} // namespace

QImage yuvPictureToImage(const YuvPlanes& planes)
{
    if (planes.width <= 0 || planes.height <= 0 || !planes.luma || !planes.blue || !planes.red)
        return {};
    QImage image(planes.width, planes.height, planes.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < planes.height; ++y) {
        const std::uint8_t* luma = planes.luma + qsizetype(y) * planes.lumaStride;
        const std::uint8_t* blue = planes.blue + qsizetype(y / 2) * planes.blueStride;
        const std::uint8_t* red = planes.red + qsizetype(y / 2) * planes.redStride;
        const std::uint8_t* alpha = planes.alpha ? planes.alpha + qsizetype(y) * planes.alphaStride : nullptr;
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < planes.width; ++x) {
            const int c = LumaScale * (int(luma[x]) - 16) + Half;
            const int d = int(blue[x / 2]) - 128;
            const int e = int(red[x / 2]) - 128;
            const std::uint32_t r = clampChannel(c + RedFromCr * e);
            const std::uint32_t g = clampChannel(c - GreenFromCb * d - GreenFromCr * e);
            const std::uint32_t b = clampChannel(c + BlueFromCb * d);
            const std::uint32_t a = alpha ? alpha[x] : 255u;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace velumo::engine
