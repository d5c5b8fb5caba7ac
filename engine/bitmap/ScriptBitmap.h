#pragma once

#include "engine/bitmap/PixelReservation.h"
#include "engine/character/CharacterDef.h"

#include <QImage>

#include <cstdint>
#include <memory>

namespace velumo::engine {

// The pixels of a bitmap a script made (BitmapData): premultiplied ARGB32, shared by the script
// object, the instances that show it and the fills that paint with it. Its bytes are held in
// the movie's budget for as long as it lives; one the budget refuses is never made.
class ScriptBitmap final : public BitmapDef {
public:
    // A bitmap of `width` x `height` filled with `premultipliedFill`; null when the budget
    // refuses its pixels or a side is not positive.
    static std::shared_ptr<ScriptBitmap> create(
        int width, int height, bool transparent, std::uint32_t premultipliedFill, MemoryBudget* budget);

    // Null once disposed.
    const QImage* image() const override { return m_image.isNull() ? nullptr : &m_image; }
    int width() const override { return m_image.width(); }
    int height() const override { return m_image.height(); }
    QRectF bounds() const override { return QRectF(0, 0, width() * TwipsPerPixel, height() * TwipsPerPixel); }

    bool transparent() const { return m_transparent; }
    bool disposed() const { return m_image.isNull(); }
    // Frees the pixels and their reservation; the bitmap then has no size.
    void dispose();

    std::uint32_t raw(int x, int y) const
    {
        return reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y))[x];
    }
    void setRaw(int x, int y, std::uint32_t premultiplied)
    {
        reinterpret_cast<std::uint32_t*>(m_image.scanLine(y))[x] = premultiplied;
    }
    // For drawing into the pixels with a painter.
    QImage& pixels() { return m_image; }

private:
    ScriptBitmap(MemoryBudget* budget, bool transparent)
        : BitmapDef(budget)
        , m_transparent(transparent)
        , m_memory(budget)
    {
    }

    bool m_transparent;
    PixelReservation m_memory;
    QImage m_image;
};

} // namespace velumo::engine
