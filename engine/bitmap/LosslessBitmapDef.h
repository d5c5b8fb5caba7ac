#pragma once

#include "engine/bitmap/DecodedPixels.h"
#include "engine/character/CharacterDef.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace velumo::engine {

// DefineBitsLossless (version 1) and DefineBitsLossless2 (version 2): zlib-compressed pixels
// in format 3 (palette), 4 (15-bit RGB) or 5 (32-bit), decoded on the first image() call.
class LosslessBitmapDef : public BitmapDef {
public:
    struct Header {
        int version = 1;
        std::uint8_t format = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        int paletteSize = 0; // format 3
    };

    LosslessBitmapDef(const Header& header, std::vector<std::uint8_t> data, const Limits& limits, MemoryBudget& budget);

    const QImage* image() const override;
    int width() const override { return m_header.width; }
    int height() const override { return m_header.height; }
    QRectF bounds() const override { return QRectF(0, 0, width() * TwipsPerPixel, height() * TwipsPerPixel); }

    // Bytes the inflated data must hold (palette and padded rows), 0 for an unknown format.
    static std::size_t expectedBytes(const Header& header);

private:
    QImage decode() const;
    QImage decodeInPlace() const;

    Header m_header;
    std::vector<std::uint8_t> m_data; // zlib; kept, so the pixels can be made again
    std::uint32_t m_maxSide;
    MemoryBudget* m_budget;
    mutable DecodedPixels m_pixels;
};

} // namespace velumo::engine
