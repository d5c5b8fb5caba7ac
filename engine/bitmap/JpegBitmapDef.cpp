#include "engine/bitmap/JpegBitmapDef.h"

#include "engine/bitmap/JpegDecoder.h"
#include "flashfile/ZlibInflate.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace velumo::engine {

JpegBitmapDef::JpegBitmapDef(std::vector<std::uint8_t> image, std::vector<std::uint8_t> alpha,
    const ImageHeader& header, const Limits& limits, MemoryBudget& budget)
    : BitmapDef(&budget)
    , m_data(std::move(image))
    , m_alpha(std::move(alpha))
    , m_header(header)
    , m_maxSide(limits.maxBitmapSide)
    , m_pixels(&budget)
{
}

const QImage* JpegBitmapDef::image() const
{
    return m_pixels.get([this] { return decode(); });
}

QImage JpegBitmapDef::decode() const
{
    // The header's size decides before anything is allocated.
    if (m_header.width == 0 || m_header.height == 0 || m_header.width > m_maxSide || m_header.height > m_maxSide)
        return {};
    if (m_header.format == ImageFormat::Png || m_header.format == ImageFormat::Gif)
        return decodeWithQt();
    auto decoded = decodeJpeg(m_data, m_maxSide, m_pixels.memory());
    if (!decoded.ok())
        return {};
    QImage image = std::move(decoded).value();
    applyAlpha(image);
    return image;
}

QImage JpegBitmapDef::decodeWithQt() const
{
    if (!m_pixels.memory().reserve(std::size_t(m_header.width) * m_header.height * 4))
        return {};
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(m_data.data()), qsizetype(m_data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, m_header.format == ImageFormat::Png ? "png" : "gif");
    reader.setAllocationLimit(int((std::size_t(m_maxSide) * m_maxSide * 4 >> 20) + 1)); // the budget decides
    // The stored size may not be what the decoder finds; check that one too.
    const QSize size = reader.size();
    if (size.isValid() && (std::uint32_t(size.width()) > m_maxSide || std::uint32_t(size.height()) > m_maxSide))
        return {};
    if (size.isValid() && !m_pixels.memory().reserve(std::size_t(size.width()) * size.height() * 4))
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void JpegBitmapDef::applyAlpha(QImage& image) const
{
    if (m_alpha.empty())
        return;
    const std::size_t pixels = std::size_t(image.width()) * image.height();
    // A short plane keeps the pixels it does not reach opaque.
    const std::vector<std::uint8_t> alpha = inflateZlib(m_alpha, pixels).bytes;
    if (alpha.empty())
        return;
    std::size_t i = 0;
    for (int y = 0; y < image.height() && i < alpha.size(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width() && i < alpha.size(); ++x, ++i) {
            // Authoring tools store the colours already multiplied by the plane; the reference
            // player only clamps them to it (so a zero alpha is always invisible).
            const int a = alpha[i];
            const QRgb p = line[x];
            line[x] = qRgba(std::min(qRed(p), a), std::min(qGreen(p), a), std::min(qBlue(p), a), a);
        }
    }
}

} // namespace velumo::engine
