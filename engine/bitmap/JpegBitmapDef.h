#pragma once

#include "engine/bitmap/ImageHeader.h"
#include "engine/bitmap/PixelReservation.h"
#include "engine/core/CharacterDef.h"

#include <QImage>

#include <cstdint>
#include <mutex>
#include <vector>

namespace velumo::engine {

// DefineBits, DefineBitsJPEG2, 3 and 4: JPEG (tables joined in), PNG or GIF data and an
// optional zlib-compressed alpha plane (for JPEG data, whose colours are then premultiplied),
// decoded on the first image() call.
class JpegBitmapDef : public BitmapDef {
public:
    JpegBitmapDef(std::vector<std::uint8_t> image, std::vector<std::uint8_t> alpha, const ImageHeader& header,
        const Limits& limits, MemoryBudget& budget);

    const QImage* image() const override;
    int width() const override { return int(m_header.width); }
    int height() const override { return int(m_header.height); }
    QRectF bounds() const override { return QRectF(0, 0, width() * TwipsPerPixel, height() * TwipsPerPixel); }
    ImageFormat format() const { return m_header.format; }

private:
    QImage decode() const;
    QImage decodeWithQt() const;
    void applyAlpha(QImage& image) const;

    // Released once decoded; only the pixels are kept.
    mutable std::vector<std::uint8_t> m_data;
    mutable std::vector<std::uint8_t> m_alpha;
    ImageHeader m_header;
    std::uint32_t m_maxSide;
    mutable std::once_flag m_once;
    mutable QImage m_image;
    mutable PixelReservation m_memory;
};

} // namespace velumo::engine
