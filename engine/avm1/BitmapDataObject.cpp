#include "engine/avm1/BitmapDataObject.h"

#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

BitmapDataObject::BitmapDataObject(Object* proto, std::shared_ptr<ScriptBitmap> pixels)
    : Object(proto)
    , m_pixels(std::move(pixels))
{
}

BitmapDataObject* BitmapDataObject::make(
    Interpreter& vm, Object* proto, int width, int height, bool transparent, std::uint32_t argb)
{
    if (!transparent)
        argb |= 0xFF000000u;
    auto pixels = ScriptBitmap::create(width, height, transparent, premultiply(argb), vm.host().pixelBudget());
    return pixels ? vm.heap().make<BitmapDataObject>(proto, std::move(pixels)) : nullptr;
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
    return transparent() ? unpremultiply(raw(x, y)) : raw(x, y);
}

void BitmapDataObject::setPixel(int x, int y, std::uint32_t argb)
{
    if (!transparent())
        argb |= 0xFF000000u;
    setRaw(x, y, premultiply(argb));
}

} // namespace velumo::engine::avm1
