#pragma once

#include "engine/avm1/Object.h"
#include "engine/bitmap/ScriptBitmap.h"

#include <cstdint>
#include <memory>

namespace velumo::engine::avm1 {

class Interpreter;

// A flash.display.BitmapData: 32-bit pixels stored with premultiplied alpha, as the reference
// keeps them (so a colour read back from a translucent pixel loses what premultiplying lost).
// The pixels are shared with the clips that show them and the fills that paint with them.
class BitmapDataObject final : public Object {
public:
    BitmapDataObject(Object* proto, std::shared_ptr<ScriptBitmap> pixels);

    // A new bitmap filled with `argb`; null when the movie's budget refuses its pixels.
    static BitmapDataObject* make(
        Interpreter& vm, Object* proto, int width, int height, bool transparent, std::uint32_t argb);

    static BitmapDataObject* from(Value value)
    {
        return value.isObject() ? dynamic_cast<BitmapDataObject*>(value.asObject()) : nullptr;
    }

    int width() const { return m_pixels->width(); }
    int height() const { return m_pixels->height(); }
    bool transparent() const { return m_pixels->transparent(); }
    bool disposed() const { return m_pixels->disposed(); }
    void dispose() { m_pixels->dispose(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

    // Straight (not premultiplied) ARGB.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);
    // The stored premultiplied value, for copies between bitmaps.
    std::uint32_t raw(int x, int y) const { return m_pixels->raw(x, y); }
    void setRaw(int x, int y, std::uint32_t premultiplied) { m_pixels->setRaw(x, y, premultiplied); }

    const std::shared_ptr<ScriptBitmap>& pixels() const { return m_pixels; }

    static std::uint32_t premultiply(std::uint32_t argb);
    static std::uint32_t unpremultiply(std::uint32_t premultiplied);

    std::size_t extraBytes() const override { return Object::extraBytes() + budgetedBytes(); }
    std::size_t budgetedBytes() const override { return std::size_t(width()) * std::size_t(height()) * 4; }

private:
    std::shared_ptr<ScriptBitmap> m_pixels; // never null
};

} // namespace velumo::engine::avm1
