#pragma once

#include "engine/avm1/Object.h"

#include <cstdint>
#include <vector>

namespace velumo::engine::avm1 {

// A flash.display.BitmapData: 32-bit pixels stored with premultiplied alpha, as the reference
// keeps them (so a colour read back from a translucent pixel loses what premultiplying lost).
class BitmapDataObject final : public Object {
public:
    BitmapDataObject(Object* proto, int width, int height, bool transparent, std::uint32_t fill);

    static BitmapDataObject* from(Value value)
    {
        return value.isObject() ? dynamic_cast<BitmapDataObject*>(value.asObject()) : nullptr;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool transparent() const { return m_transparent; }
    bool disposed() const { return m_disposed; }
    void dispose();
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Straight (not premultiplied) ARGB.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);
    // The stored premultiplied value, for copies between bitmaps.
    std::uint32_t raw(int x, int y) const { return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]; }
    void setRaw(int x, int y, std::uint32_t premultiplied)
    {
        m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = premultiplied;
    }

    static std::uint32_t premultiply(std::uint32_t argb);
    static std::uint32_t unpremultiply(std::uint32_t premultiplied);

    std::size_t extraBytes() const override { return Object::extraBytes() + m_pixels.capacity() * 4; }

private:
    int m_width;
    int m_height;
    bool m_transparent;
    bool m_disposed = false;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace velumo::engine::avm1
