#include "engine/avm1/BitmapDataObject.h"

namespace velumo::engine::avm1 {

BitmapDataObject::BitmapDataObject(Object* proto, int width, int height, bool transparent, std::uint32_t fill)
    : Object(proto)
    , m_width(width)
    , m_height(height)
    , m_transparent(transparent)
    , m_pixels(std::size_t(width) * std::size_t(height))
{
    if (!transparent)
        fill |= 0xFF000000u;
    std::uint32_t stored = premultiply(fill);
    for (auto& p : m_pixels)
        p = stored;
}

void BitmapDataObject::dispose()
{
    m_disposed = true;
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

// Each channel times alpha / 255, rounded.
std::uint32_t BitmapDataObject::premultiply(std::uint32_t argb)
{
    std::uint32_t a = argb >> 24;
    if (a == 0xFF)
        return argb;
    auto channel = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

// Each channel times 255 / alpha, rounded with halves down.
std::uint32_t BitmapDataObject::unpremultiply(std::uint32_t premultiplied)
{
    std::uint32_t a = premultiplied >> 24;
    if (a == 0xFF)
        return premultiplied;
    if (a == 0)
        return 0;
    auto channel = [&](int shift) {
        std::uint32_t value = (((premultiplied >> shift) & 0xFF) * 255 + (a - 1) / 2) / a;
        return (value > 255 ? 255 : value) << shift;
    };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

// An opaque bitmap reads its stored value as it is (a translucent value copied into it raw
// stays premultiplied, as in the reference).
std::uint32_t BitmapDataObject::pixel(int x, int y) const
{
    return m_transparent ? unpremultiply(raw(x, y)) : raw(x, y);
}

void BitmapDataObject::setPixel(int x, int y, std::uint32_t argb)
{
    if (!m_transparent)
        argb |= 0xFF000000u;
    setRaw(x, y, premultiply(argb));
}

} // namespace velumo::engine::avm1
