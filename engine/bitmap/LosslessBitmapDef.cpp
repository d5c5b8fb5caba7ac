#include "engine/bitmap/LosslessBitmapDef.h"

#include "engine/bitmap/DecodedPixels.h"
#include "flashfile/ZlibInflate.h"

#include <algorithm>

namespace velumo::engine {

namespace {

std::size_t padded(std::size_t bytes)
{
    return (bytes + 3) & ~std::size_t(3);
}

// Premultiplied pixels must not have a channel above alpha; broken files may.
QRgb premultipliedPixel(int a, int r, int g, int b)
{
    return qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a);
}

} // namespace

LosslessBitmapDef::LosslessBitmapDef(
    const Header& header, std::vector<std::uint8_t> data, const Limits& limits, MemoryBudget& budget)
    : BitmapDef(&budget)
    , m_header(header)
    , m_data(std::move(data))
    , m_maxSide(limits.maxBitmapSide)
    , m_budget(&budget)
    , m_pixels(&budget)
{
}

std::size_t LosslessBitmapDef::expectedBytes(const Header& h)
{
    const std::size_t w = h.width, rows = h.height;
    switch (h.format) {
    case 3:
        return std::size_t(h.paletteSize) * (h.version >= 2 ? 4 : 3) + padded(w) * rows;
    case 4:
        return padded(w * 2) * rows;
    case 5:
        return w * 4 * rows;
    default:
        return 0;
    }
}

const QImage* LosslessBitmapDef::image() const
{
    return m_pixels.get([this] { return decode(); });
}

// 32-bit pixels inflate straight into the picture and are converted where they lie: the
// largest bitmaps need no second copy of their size.
QImage LosslessBitmapDef::decodeInPlace() const
{
    const Header& h = m_header;
    QImage image(h.width, h.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    const std::size_t bytes = std::size_t(h.width) * h.height * 4;
    // ARGB32 rows of 32-bit pixels have no padding, so the rows lie one after the other.
    std::uint8_t* bits = image.bits();
    const std::size_t filled = inflateZlibInto(m_data, std::span(bits, bytes));
    if (filled == 0)
        return {};
    // A short stream draws the rows it has; the rest stays transparent.
    std::fill(bits + filled, bits + bytes, std::uint8_t(0));
    auto* pixels = reinterpret_cast<QRgb*>(bits);
    for (std::size_t i = 0; i < filled / 4; ++i) {
        const std::uint8_t* p = bits + 4 * i;
        const std::uint8_t a = p[0], r = p[1], g = p[2], b = p[3];
        // Version 2 stores premultiplied ARGB; version 1 a reserved byte and RGB.
        pixels[i] = h.version >= 2 ? premultipliedPixel(a, r, g, b) : qRgb(r, g, b);
    }
    // A last pixel cut in part is left transparent, as the copying decode leaves it.
    if (filled % 4 != 0)
        pixels[filled / 4] = 0;
    return image;
}

QImage LosslessBitmapDef::decode() const
{
    const Header& h = m_header;
    const std::size_t need = expectedBytes(h);
    if (need == 0 || h.width == 0 || h.height == 0 || h.width > m_maxSide || h.height > m_maxSide)
        return {};
    if (!m_pixels.memory().reserve(std::size_t(h.width) * h.height * 4))
        return {};
    if (h.format == 5)
        return decodeInPlace();
    // The inflated copy is only held while converting, but counts while it lives.
    PixelReservation scratch(m_budget);
    if (!scratch.reserve(need))
        return {};
    // A short stream draws the rows it has; the rest stays transparent.
    const std::vector<std::uint8_t> data = inflateZlib(m_data, need).bytes;
    const std::size_t paletteBytes = h.format == 3 ? std::size_t(h.paletteSize) * (h.version >= 2 ? 4 : 3) : 0;
    if (data.size() <= paletteBytes)
        return {};

    QImage image(h.width, h.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);

    if (h.format == 3) {
        QRgb palette[256];
        const QRgb outside = h.version >= 2 ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0);
        std::fill(std::begin(palette), std::end(palette), outside);
        for (int i = 0; i < h.paletteSize; ++i) {
            if (h.version >= 2) {
                const std::uint8_t* c = &data[std::size_t(i) * 4];
                palette[i] = premultipliedPixel(c[3], c[0], c[1], c[2]);
            } else {
                const std::uint8_t* c = &data[std::size_t(i) * 3];
                palette[i] = qRgb(c[0], c[1], c[2]);
            }
        }
        const std::size_t stride = padded(h.width);
        for (int y = 0; y < h.height; ++y) {
            const std::size_t row = paletteBytes + stride * y;
            if (row >= data.size())
                break;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const std::size_t count = std::min<std::size_t>(h.width, data.size() - row);
            for (std::size_t x = 0; x < count; ++x)
                line[x] = palette[data[row + x]];
        }
    } else if (h.format == 4) {
        const std::size_t stride = padded(std::size_t(h.width) * 2);
        const auto expand = [](unsigned v) { return int(v << 3 | v >> 2); };
        for (int y = 0; y < h.height; ++y) {
            const std::size_t row = stride * y;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (std::size_t x = 0; x < h.width && row + 2 * x + 1 < data.size(); ++x) {
                // PIX15: a reserved bit, then 5 bits each of red, green and blue, high byte first.
                const unsigned v = unsigned(data[row + 2 * x]) << 8 | data[row + 2 * x + 1];
                line[x] = qRgb(expand(v >> 10 & 31), expand(v >> 5 & 31), expand(v & 31));
            }
        }
    } else {
        for (int y = 0; y < h.height; ++y) {
            const std::size_t row = std::size_t(h.width) * 4 * y;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (std::size_t x = 0; x < h.width && row + 4 * x + 3 < data.size(); ++x) {
                const std::uint8_t* p = &data[row + 4 * x];
                // Version 2 stores premultiplied ARGB; version 1 a reserved byte and RGB.
                line[x] = h.version >= 2 ? premultipliedPixel(p[0], p[1], p[2], p[3]) : qRgb(p[1], p[2], p[3]);
            }
        }
    }
    return image;
}

} // namespace velumo::engine
