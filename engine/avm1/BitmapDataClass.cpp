// flash.display.BitmapData: the pixel methods. The reference answers a call with too few
// arguments, or on a disposed bitmap, with -1, a bitmap argument that is not one with -2, and a
// method without a result that ran with 0; those answers are kept.
#include "engine/avm1/BitmapDataObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/ColorTransformObject.h"
#include "engine/avm1/FilterClasses.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"
#include "engine/avm1/ScriptPackage.h"
#include "engine/character/BitmapFillCache.h"
#include "engine/core/ScriptBitmapPainter.h"
#include "engine/render/FilterRenderer.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace velumo::engine::avm1 {

namespace {

const Value kBadArguments = Value::number(-1);
const Value kBadBitmap = Value::number(-2);
const Value kDone = Value::number(0);
// What copyChannel and merge answer once they ran.
const Value kRan = Value::number(-1);

BitmapDataObject* live(NativeCall& call)
{
    BitmapDataObject* bitmap = BitmapDataObject::from(call.thisValue);
    return bitmap && !bitmap->disposed() ? bitmap : nullptr;
}

BitmapDataObject* liveArg(NativeCall& call, std::size_t i)
{
    BitmapDataObject* bitmap = BitmapDataObject::from(call.arg(i));
    return bitmap && !bitmap->disposed() ? bitmap : nullptr;
}

int intArg(NativeCall& call, std::size_t i)
{
    return call.vm.toInt32(call.arg(i));
}

std::uint32_t colorArg(NativeCall& call, std::size_t i)
{
    return call.vm.toUint32(call.arg(i));
}

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// A rectangle-like object's fields as whole pixels.
Area areaOf(Interpreter& vm, Value rect)
{
    auto whole = [&](const char* name) { return vm.toInt32(Value::number(std::floor(numberOf(vm, rect, name)))); };
    return {whole("x"), whole("y"), whole("width"), whole("height")};
}

// `area` cut to the bitmap. A negative width or height reaches back from the corner given.
Area clip(const BitmapDataObject& bitmap, Area area)
{
    if (area.width < 0) {
        area.x = int(std::max<long long>((long long)area.x + area.width, INT32_MIN));
        area.width = -std::max(area.width, -INT32_MAX);
    }
    if (area.height < 0) {
        area.y = int(std::max<long long>((long long)area.y + area.height, INT32_MIN));
        area.height = -std::max(area.height, -INT32_MAX);
    }
    int left = std::max(area.x, 0);
    int top = std::max(area.y, 0);
    int right = int(std::min<long long>((long long)area.x + area.width, bitmap.width()));
    int bottom = int(std::min<long long>((long long)area.y + area.height, bitmap.height()));
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

Value makeRectangle(Interpreter& vm, double x, double y, double width, double height)
{
    Value args[4] = {Value::number(x), Value::number(y), Value::number(width), Value::number(height)};
    return constructBuiltin(vm, "Rectangle", args);
}

Value bitmapDataConstructor(NativeCall& call)
{
    if (call.args.size() < 2) {
        call.vm.failConstruction();
        return Value();
    }
    int width = intArg(call, 0);
    int height = intArg(call, 1);
    // Up to SWF 9 a side is at most 2880 pixels; later 8191, and fewer than 2^24 pixels in all.
    bool fits = call.vm.swfVersion() >= 10 ? width <= 8191 && height <= 8191 && (long long)width * height < (1LL << 24)
                                           : width <= 2880 && height <= 2880;
    if (width <= 0 || height <= 0 || !fits) {
        call.vm.failConstruction();
        return Value();
    }
    bool transparent = call.arg(2).isUndefined() || call.vm.toBoolean(call.arg(2));
    std::uint32_t fill = call.arg(3).isUndefined() ? 0xFFFFFFFFu : colorArg(call, 3);
    Object* receiver = call.thisObject();
    Object* proto = receiver ? receiver->proto() : nullptr;
    // Pixels the movie's budget has no room for fail the construction as a size out of range does.
    BitmapDataObject* made = BitmapDataObject::make(call.vm, proto, width, height, transparent, fill);
    if (!made) {
        call.vm.failConstruction();
        return Value();
    }
    return Value::object(made);
}

Value getWidth(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    return bitmap ? Value::number(bitmap->width()) : kBadArguments;
}

Value getHeight(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    return bitmap ? Value::number(bitmap->height()) : kBadArguments;
}

Value getTransparent(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    return bitmap ? Value::boolean(bitmap->transparent()) : kBadArguments;
}

Value getRectangle(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    return bitmap ? makeRectangle(call.vm, 0, 0, bitmap->width(), bitmap->height()) : kBadArguments;
}

Value getPixel(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 2)
        return kBadArguments;
    int x = intArg(call, 0);
    int y = intArg(call, 1);
    if (!bitmap->contains(x, y))
        return Value::number(0);
    return Value::number(bitmap->pixel(x, y) & 0xFFFFFF);
}

Value getPixel32(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 2)
        return kBadArguments;
    int x = intArg(call, 0);
    int y = intArg(call, 1);
    if (!bitmap->contains(x, y))
        return Value::number(0);
    return Value::number(double(std::int32_t(bitmap->pixel(x, y))));
}

// setPixel keeps the pixel's alpha; setPixel32 sets it too.
template <bool WithAlpha> Value setPixel(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 3)
        return kBadArguments;
    int x = intArg(call, 0);
    int y = intArg(call, 1);
    if (bitmap->contains(x, y)) {
        std::uint32_t color = colorArg(call, 2);
        if (!WithAlpha)
            color = (bitmap->pixel(x, y) & 0xFF000000u) | (color & 0xFFFFFF);
        bitmap->setPixel(x, y, color);
    }
    return kDone;
}

Value fillRect(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 2)
        return kBadArguments;
    if (!call.arg(0).isObject())
        return kBadBitmap;
    Area area = clip(*bitmap, areaOf(call.vm, call.arg(0)));
    std::uint32_t color = colorArg(call, 1);
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x)
            bitmap->setPixel(x, y, color);
    }
    return kDone;
}

// Fills the 4-connected region of the pixel's colour; 1 when a pixel changed.
Value floodFill(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 3)
        return kBadArguments;
    int x = intArg(call, 0);
    int y = intArg(call, 1);
    if (!bitmap->contains(x, y))
        return Value::number(0);
    std::uint32_t target = bitmap->raw(x, y);
    std::uint32_t color = colorArg(call, 2);
    if (!bitmap->transparent())
        color |= 0xFF000000u;
    std::uint32_t stored = BitmapDataObject::premultiply(color);
    // Nothing to change: 0, as for a point off the bitmap.
    if (stored == target)
        return Value::number(0);
    std::vector<std::pair<int, int>> work{{x, y}};
    while (!work.empty()) {
        auto [px, py] = work.back();
        work.pop_back();
        if (!bitmap->contains(px, py) || bitmap->raw(px, py) != target)
            continue;
        bitmap->setRaw(px, py, stored);
        work.push_back({px + 1, py});
        work.push_back({px - 1, py});
        work.push_back({px, py + 1});
        work.push_back({px, py - 1});
    }
    return Value::number(1);
}

// Moves the pixels by (dx, dy); what is uncovered keeps its old pixels.
Value scroll(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 2)
        return kBadArguments;
    int dx = intArg(call, 0);
    int dy = intArg(call, 1);
    int w = bitmap->width();
    int h = bitmap->height();
    std::vector<std::uint32_t> copy(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            copy[std::size_t(y) * std::size_t(w) + std::size_t(x)] = bitmap->raw(x, y);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            long long sx = (long long)x - dx;
            long long sy = (long long)y - dy;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                bitmap->setRaw(x, y, copy[std::size_t(sy) * std::size_t(w) + std::size_t(sx)]);
        }
    }
    return kDone;
}

// The smallest rectangle holding every pixel whose masked value is (or, with findColor false,
// is not) the masked colour.
Value getColorBoundsRect(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 2)
        return kBadArguments;
    std::uint32_t mask = colorArg(call, 0);
    std::uint32_t color = colorArg(call, 1) & mask;
    // Left out it is true; given, even undefined, it is converted.
    bool find = call.args.size() < 3 || call.vm.toBoolean(call.arg(2));
    int left = bitmap->width(), top = bitmap->height(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x) {
            // The stored (premultiplied) value is what is compared.
            bool same = (bitmap->raw(x, y) & mask) == color;
            if (same != find)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return makeRectangle(call.vm, 0, 0, 0, 0);
    return makeRectangle(call.vm, left, top, right - left + 1, bottom - top + 1);
}

Value cloneBitmap(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap)
        return kBadArguments;
    auto* copy
        = BitmapDataObject::make(call.vm, bitmap->proto(), bitmap->width(), bitmap->height(), bitmap->transparent(), 0);
    if (!copy)
        return Value();
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x)
            copy->setRaw(x, y, bitmap->raw(x, y));
    }
    return Value::object(copy);
}

Value dispose(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap)
        return kBadArguments;
    bitmap->dispose();
    return kDone;
}

// 0 when equal, -3 or -4 for other widths or heights, else a bitmap of the differences.
Value compare(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.empty())
        return kBadArguments;
    BitmapDataObject* other = liveArg(call, 0);
    if (!other)
        return kBadBitmap;
    if (other->width() != bitmap->width())
        return Value::number(-3);
    if (other->height() != bitmap->height())
        return Value::number(-4);
    bool differs = false;
    auto* result = BitmapDataObject::make(call.vm, bitmap->proto(), bitmap->width(), bitmap->height(), true, 0);
    if (!result)
        return Value();
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x) {
            std::uint32_t a = bitmap->pixel(x, y);
            std::uint32_t b = other->pixel(x, y);
            if (a == b)
                continue;
            differs = true;
            if ((a & 0xFFFFFF) != (b & 0xFFFFFF)) {
                auto diff = [&](int shift) {
                    return std::uint32_t((((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) & 0xFF) << shift;
                };
                result->setPixel(x, y, 0xFF000000u | diff(16) | diff(8) | diff(0));
            } else {
                std::uint32_t alpha = ((a >> 24) - (b >> 24)) & 0xFF;
                result->setPixel(x, y, (alpha << 24) | 0xFFFFFF);
            }
        }
    }
    return differs ? Value::object(result) : Value::number(0);
}

// The source bitmap and rectangle arguments: -2 for a source that is not a bitmap, -3 for a
// disposed one, -4 for a rectangle without its four fields.
std::optional<Value> badSource(NativeCall& call, std::size_t sourceIndex, std::size_t rectIndex)
{
    BitmapDataObject* source = BitmapDataObject::from(call.arg(sourceIndex));
    if (!source)
        return kBadBitmap;
    if (source->disposed())
        return Value::number(-3);
    Value rect = call.arg(rectIndex);
    if (!rect.isObject())
        return Value::number(-4);
    for (const char* name : {"x", "y", "width", "height"}) {
        if (memberOf(call.vm, rect, name).isUndefined())
            return Value::number(-4);
    }
    return std::nullopt;
}

struct Copy {
    BitmapDataObject* source;
    Area from; // clipped to the source
    int toX, toY;
};

// The source rectangle and destination point of copyPixels and its kin, clipped to both.
std::optional<Copy> copyArea(NativeCall& call, BitmapDataObject* target, BitmapDataObject* source)
{
    Area from = areaOf(call.vm, call.arg(1));
    int toX = call.vm.toInt32(memberOf(call.vm, call.arg(2), "x"));
    int toY = call.vm.toInt32(memberOf(call.vm, call.arg(2), "y"));
    if (from.x < 0) {
        toX -= from.x;
        from.width += from.x;
        from.x = 0;
    }
    if (from.y < 0) {
        toY -= from.y;
        from.height += from.y;
        from.y = 0;
    }
    if (toX < 0) {
        from.x -= toX;
        from.width += toX;
        toX = 0;
    }
    if (toY < 0) {
        from.y -= toY;
        from.height += toY;
        toY = 0;
    }
    from.width = std::min({from.width, source->width() - from.x, target->width() - toX});
    from.height = std::min({from.height, source->height() - from.y, target->height() - toY});
    if (from.width <= 0 || from.height <= 0)
        return std::nullopt;
    return Copy{source, from, toX, toY};
}

Value copyPixels(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 3)
        return kBadArguments;
    if (auto error = badSource(call, 0, 1))
        return *error;
    BitmapDataObject* source = liveArg(call, 0);
    bool mergeAlpha = call.vm.toBoolean(call.arg(5));
    const Area asked = areaOf(call.vm, call.arg(1));
    auto copy = copyArea(call, bitmap, source);
    if (!copy)
        return kDone;
    // An alpha bitmap (taken only with an alphaPoint argument) scales each source pixel by its
    // own alpha at alphaPoint, which lies over the source rectangle's top left; outside it the
    // source is not drawn.
    BitmapDataObject* alphaBitmap = call.args.size() > 4 ? liveArg(call, 3) : nullptr;
    int alphaX = 0, alphaY = 0;
    if (alphaBitmap && call.arg(4).isObject()) {
        alphaX = call.vm.toInt32(memberOf(call.vm, call.arg(4), "x"));
        alphaY = call.vm.toInt32(memberOf(call.vm, call.arg(4), "y"));
    }
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < copy->from.height; ++y) {
        for (int x = 0; x < copy->from.width; ++x) {
            std::uint32_t p = source->raw(copy->from.x + x, copy->from.y + y);
            if (alphaBitmap) {
                const long long ax = (long long)alphaX + copy->from.x + x - asked.x;
                const long long ay = (long long)alphaY + copy->from.y + y - asked.y;
                std::uint32_t m = ax >= 0 && ay >= 0 && ax < alphaBitmap->width() && ay < alphaBitmap->height()
                    ? alphaBitmap->raw(int(ax), int(ay)) >> 24
                    : 0;
                // m / 256, with 255 taken as 256 so an opaque alpha keeps the pixel whole.
                m += m >> 7;
                std::uint32_t scaled = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    scaled |= ((((p >> shift) & 0xFF) * m) >> 8) << shift;
                p = scaled;
            }
            pixels.push_back(p);
        }
    }
    std::size_t i = 0;
    for (int y = 0; y < copy->from.height; ++y) {
        for (int x = 0; x < copy->from.width; ++x, ++i) {
            std::uint32_t p = pixels[i];
            int tx = copy->toX + x;
            int ty = copy->toY + y;
            // Into an opaque bitmap the source is always drawn over what is there.
            if ((mergeAlpha || !bitmap->transparent()) && (bitmap->transparent() || (p >> 24) != 0xFF)) {
                // Source over destination, premultiplied.
                std::uint32_t d = bitmap->raw(tx, ty);
                std::uint32_t inverse = 255 - (p >> 24);
                std::uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Through an alpha bitmap or into an opaque bitmap the destination keeps
                    // (256 - alpha) / 256 of itself.
                    const std::uint32_t kept = ((d >> shift) & 0xFF);
                    std::uint32_t channel = ((p >> shift) & 0xFF)
                        + (alphaBitmap || !bitmap->transparent() ? (kept * (inverse + 1)) >> 8
                                                                 : (kept * inverse + 127) / 255);
                    out |= std::min<std::uint32_t>(channel, 255) << shift;
                }
                p = bitmap->transparent() ? out : out | 0xFF000000u;
            } else if (!bitmap->transparent()) {
                p = BitmapDataObject::premultiply(BitmapDataObject::unpremultiply(p) | 0xFF000000u);
            } else if (!source->transparent() && !alphaBitmap) {
                p |= 0xFF000000u;
            }
            bitmap->setRaw(tx, ty, p);
        }
    }
    return kDone;
}

int channelShift(std::uint32_t channel)
{
    switch (channel) {
    case 1:
        return 16;
    case 2:
        return 8;
    case 4:
        return 0;
    case 8:
        return 24;
    default:
        return -1;
    }
}

Value copyChannel(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 5)
        return kBadArguments;
    if (auto error = badSource(call, 0, 1))
        return *error;
    BitmapDataObject* source = liveArg(call, 0);
    int fromShift = channelShift(colorArg(call, 3));
    int toShift = channelShift(colorArg(call, 4));
    auto copy = copyArea(call, bitmap, source);
    if (!copy || toShift < 0)
        return kRan;
    std::vector<std::uint32_t> values;
    for (int y = 0; y < copy->from.height; ++y) {
        for (int x = 0; x < copy->from.width; ++x)
            // An unknown source channel reads as 0.
            values.push_back(
                fromShift < 0 ? 0 : (source->pixel(copy->from.x + x, copy->from.y + y) >> fromShift) & 0xFF);
    }
    std::size_t i = 0;
    for (int y = 0; y < copy->from.height; ++y) {
        for (int x = 0; x < copy->from.width; ++x, ++i) {
            int tx = copy->toX + x;
            int ty = copy->toY + y;
            if (toShift == 24 && !bitmap->transparent())
                continue;
            std::uint32_t p = bitmap->pixel(tx, ty);
            p = (p & ~(0xFFu << toShift)) | (values[i] << toShift);
            bitmap->setPixel(tx, ty, p);
        }
    }
    return kRan;
}

// Each channel: (source * multiplier + destination * (256 - multiplier)) / 256.
Value merge(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 6)
        return kBadArguments;
    if (auto error = badSource(call, 0, 1))
        return *error;
    BitmapDataObject* source = liveArg(call, 0);
    // Without an alpha multiplier the source's alpha is taken whole.
    // Multipliers are held to 0..256.
    auto multiplier = [&](std::size_t i) { return std::uint32_t(std::clamp(intArg(call, i), 0, 256)); };
    std::uint32_t alpha = call.args.size() > 6 ? multiplier(6) : 256;
    std::uint32_t multipliers[4] = {alpha, multiplier(3), multiplier(4), multiplier(5)};
    auto copy = copyArea(call, bitmap, source);
    if (!copy)
        return kRan;
    for (int y = 0; y < copy->from.height; ++y) {
        for (int x = 0; x < copy->from.width; ++x) {
            std::uint32_t s = source->pixel(copy->from.x + x, copy->from.y + y);
            int tx = copy->toX + x;
            int ty = copy->toY + y;
            std::uint32_t d = bitmap->pixel(tx, ty);
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                int shift = 24 - 8 * c;
                std::uint64_t m = multipliers[c];
                std::uint64_t sv = (s >> shift) & 0xFF;
                std::uint64_t dv = (d >> shift) & 0xFF;
                std::uint64_t v = (sv * m + dv * (256 - m)) / 256;
                out |= std::uint32_t(std::min<std::uint64_t>(v, 255)) << shift;
            }
            bitmap->setPixel(tx, ty, out);
        }
    }
    return kRan;
}

// An operation the reference does not know compares as "<".
bool compareOp(const std::string& op, std::uint32_t a, std::uint32_t b)
{
    if (op == "<=")
        return a <= b;
    if (op == ">")
        return a > b;
    if (op == ">=")
        return a >= b;
    if (op == "==")
        return a == b;
    if (op == "!=")
        return a != b;
    return a < b;
}

// threshold(source, rect, point, op, threshold, color, mask, copySource): the number of pixels
// whose stored (premultiplied) value passed the test and were set to `color`.
Value threshold(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 5)
        return kBadArguments;
    if (auto error = badSource(call, 0, 1))
        return *error;
    BitmapDataObject* source = liveArg(call, 0);
    std::string op = call.vm.toStdString(call.arg(3));
    std::uint32_t limit = colorArg(call, 4);
    std::uint32_t color = call.args.size() > 5 ? colorArg(call, 5) : 0;
    std::uint32_t mask = call.args.size() > 6 ? colorArg(call, 6) : 0xFFFFFFFFu;
    bool copySource = call.vm.toBoolean(call.arg(7));
    auto copy = copyArea(call, bitmap, source);
    if (!copy)
        return Value::number(0);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < copy->from.height; ++y) {
        for (int x = 0; x < copy->from.width; ++x)
            pixels.push_back(source->raw(copy->from.x + x, copy->from.y + y));
    }
    int count = 0;
    std::size_t i = 0;
    for (int y = 0; y < copy->from.height; ++y) {
        for (int x = 0; x < copy->from.width; ++x, ++i) {
            int tx = copy->toX + x;
            int ty = copy->toY + y;
            if (compareOp(op, pixels[i] & mask, limit & mask)) {
                // Stored as given, alpha and all, even in an opaque bitmap.
                bitmap->setRaw(tx, ty, BitmapDataObject::premultiply(color));
                ++count;
            } else if (copySource) {
                bitmap->setRaw(tx, ty, pixels[i]);
            }
        }
    }
    return Value::number(count);
}

Value colorTransform(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 2)
        return kBadArguments;
    ColorTransformObject* ct = ColorTransformObject::from(call.arg(1));
    if (!ct)
        return kBadBitmap;
    Area area = clip(*bitmap, areaOf(call.vm, call.arg(0)));
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            std::uint32_t p = bitmap->pixel(x, y);
            std::uint32_t out = 0;
            const int shifts[4] = {16, 8, 0, 24};
            for (int c = 0; c < 4; ++c) {
                double v = ((p >> shifts[c]) & 0xFF) * ct->multiplier[c] + ct->offset[c];
                v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0);
                out |= std::uint32_t(v) << shifts[c];
            }
            bitmap->setPixel(x, y, out);
        }
    }
    return kDone;
}

// noise(seed, low, high, channels, grayScale) from the Park and Miller generator the seed
// starts.
Value noise(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.empty())
        return kBadArguments;
    // A seed of 0 or below starts the generator at 1 - seed.
    std::int64_t seed = intArg(call, 0);
    std::int64_t state = (seed > 0 ? seed : 1 - seed) % 2147483647;
    if (state == 0)
        state = 1;
    auto next = [&]() {
        state = (state * 16807) % 2147483647;
        return std::uint32_t(state);
    };
    // Each value is low + a draw modulo the range; low and high are held to 0..255.
    auto level = [&](std::size_t i) { return std::uint32_t(std::clamp(intArg(call, i), 0, 255)); };
    std::uint32_t low = call.args.size() > 1 ? level(1) : 0;
    std::uint32_t high = call.args.size() > 2 ? level(2) : 255;
    std::uint32_t channels = call.args.size() > 3 ? colorArg(call, 3) : 7;
    bool gray = call.vm.toBoolean(call.arg(4));
    std::uint32_t range = high >= low ? high - low + 1 : 1;
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x) {
            std::uint32_t out = 0xFF000000u;
            if (gray) {
                std::uint32_t v = low + next() % range;
                out |= (v << 16) | (v << 8) | v;
            } else {
                for (int c = 0; c < 3; ++c) {
                    if (channels & (1u << c))
                        out |= (low + next() % range) << (16 - 8 * c);
                }
            }
            // An opaque bitmap draws no alpha.
            if ((channels & 8) && bitmap->transparent())
                out = (out & 0xFFFFFF) | ((low + next() % range) << 24);
            bitmap->setPixel(x, y, out);
        }
    }
    return kDone;
}

bool hasPointFields(Interpreter& vm, Value value)
{
    return value.isObject() && !memberOf(vm, value, "x").isUndefined() && !memberOf(vm, value, "y").isUndefined();
}

// A pixel counts when its alpha is not 0 and reaches the threshold.
bool solid(const BitmapDataObject& bitmap, int x, int y, std::uint32_t threshold)
{
    std::uint32_t alpha = bitmap.raw(x, y) >> 24;
    return alpha != 0 && alpha >= threshold;
}

// hitTest(firstPoint, firstAlphaThreshold, secondObject, secondBitmapDataPoint,
// secondAlphaThreshold): against a point, a rectangle or another bitmap placed at its point.
// Bad arguments answer -2 (first point), -3 (second object) or -4 (second bitmap's point).
Value hitTest(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap)
        return kBadArguments;
    Interpreter& vm = call.vm;
    if (!hasPointFields(vm, call.arg(0)))
        return kBadBitmap;
    int firstX = vm.toInt32(memberOf(vm, call.arg(0), "x"));
    int firstY = vm.toInt32(memberOf(vm, call.arg(0), "y"));
    std::uint32_t firstThreshold = vm.toUint32(call.arg(1)) & 0xFF;
    Value second = call.arg(2);
    if (BitmapDataObject* other = BitmapDataObject::from(second)) {
        if (call.arg(3).isUndefined())
            return kBadBitmap;
        if (!hasPointFields(vm, call.arg(3)))
            return Value::number(-4);
        if (other->disposed())
            return Value::number(-3);
        int secondX = vm.toInt32(memberOf(vm, call.arg(3), "x"));
        int secondY = vm.toInt32(memberOf(vm, call.arg(3), "y"));
        std::uint32_t secondThreshold = vm.toUint32(call.arg(4)) & 0xFF;
        // The other bitmap's pixels in this bitmap's coordinates.
        int dx = secondX - firstX;
        int dy = secondY - firstY;
        for (int y = std::max(0, dy); y < std::min(bitmap->height(), dy + other->height()); ++y) {
            for (int x = std::max(0, dx); x < std::min(bitmap->width(), dx + other->width()); ++x) {
                if (solid(*bitmap, x, y, firstThreshold) && solid(*other, x - dx, y - dy, secondThreshold))
                    return Value::boolean(true);
            }
        }
        return Value::boolean(false);
    }
    if (!hasPointFields(vm, second))
        return Value::number(-3);
    Value width = memberOf(vm, second, "width");
    Value height = memberOf(vm, second, "height");
    int x = vm.toInt32(memberOf(vm, second, "x")) - firstX;
    int y = vm.toInt32(memberOf(vm, second, "y")) - firstY;
    if (width.isUndefined() || height.isUndefined())
        return Value::boolean(bitmap->contains(x, y) && solid(*bitmap, x, y, firstThreshold));
    Area area = clip(*bitmap, Area{x, y, vm.toInt32(width), vm.toInt32(height)});
    // Inside a rectangle the threshold alone decides, even for a transparent pixel.
    for (int py = area.y; py < area.y + area.height; ++py) {
        for (int px = area.x; px < area.x + area.width; ++px) {
            if ((bitmap->raw(px, py) >> 24) >= firstThreshold)
                return Value::boolean(true);
        }
    }
    return Value::boolean(false);
}

// One bitmap painted into another through a matrix (pixels to pixels) and a colour transform.
void drawBitmap(Interpreter& vm, BitmapDataObject& target, const BitmapDataObject& source,
    const ClipTransform& transform, int mode, const std::optional<ScriptTimeline::Bounds>& clip, bool smoothing)
{
    // A copy of the handle: drawing a bitmap into itself reads the pixels from before.
    QImage image = *source.pixels()->image();
    ColorTransform cx;
    auto mult = [](double v) { return std::int32_t(std::clamp(v * 256.0, -32768.0, 32767.0)); };
    auto add = [](double v) { return std::int32_t(std::clamp(v, -32768.0, 32767.0)); };
    cx.multR = mult(transform.multiplier[0]);
    cx.multG = mult(transform.multiplier[1]);
    cx.multB = mult(transform.multiplier[2]);
    cx.multA = mult(transform.multiplier[3]);
    cx.addR = add(transform.offset[0]);
    cx.addG = add(transform.offset[1]);
    cx.addB = add(transform.offset[2]);
    cx.addA = add(transform.offset[3]);
    if (!cx.isIdentity())
        image = BitmapFillCache::applyColorTransform(image, cx);
    const QRectF area = clip ? QRectF(QPointF(clip->xMin, clip->yMin), QPointF(clip->xMax, clip->yMax))
                             : QRectF(0, 0, target.width(), target.height());
    const QTransform matrix(transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty);
    paintScriptBitmap(*target.pixels(), BlendMode(mode), area, vm.host().pixelBudget(), [&](QPainter& painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
        painter.setTransform(matrix);
        painter.drawImage(QPointF(0, 0), image);
    });
}

// A blend mode argument: its name or its number; anything else is normal.
int blendModeArg(Interpreter& vm, Value value)
{
    static constexpr const char* kNames[] = {"normal", "layer", "multiply", "screen", "lighten", "darken", "difference",
        "add", "subtract", "invert", "alpha", "erase", "overlay", "hardlight"};
    if (value.isString()) {
        const std::string name = vm.toStdString(value);
        for (int i = 0; i < 14; ++i) {
            if (name == kNames[i])
                return i + 1;
        }
        return 1;
    }
    if (value.isNumber()) {
        const int mode = vm.toInt32(value);
        return mode >= 1 && mode <= 14 ? mode : 1;
    }
    return 1;
}

// draw(source, matrix, colorTransform, blendMode, clipRect, smoothing): a clip (its own
// coordinates, without its own placement) or a bitmap painted into this bitmap through the
// matrix, tinted, blended and cut to the rectangle.
Value draw(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.empty())
        return kBadArguments;
    Interpreter& vm = call.vm;
    ClipTransform transform;
    const Value matrix = call.arg(1);
    if (matrix.isObject()) {
        auto field = [&](const char* name, double fallback) {
            const Value value = memberOf(vm, matrix, name);
            const double number = vm.toNumber(value);
            return value.isUndefined() || !std::isfinite(number) ? fallback : number;
        };
        transform.a = field("a", 1);
        transform.b = field("b", 0);
        transform.c = field("c", 0);
        transform.d = field("d", 1);
        transform.tx = field("tx", 0);
        transform.ty = field("ty", 0);
    }
    if (ColorTransformObject* ct = ColorTransformObject::from(call.arg(2))) {
        for (int i = 0; i < 4; ++i) {
            transform.multiplier[i] = std::isfinite(ct->multiplier[i]) ? ct->multiplier[i] : 0;
            transform.offset[i] = std::isfinite(ct->offset[i]) ? ct->offset[i] : 0;
        }
    }
    const int mode = blendModeArg(vm, call.arg(3));
    std::optional<ScriptTimeline::Bounds> clipArea;
    if (call.arg(4).isObject()) {
        const Area area = areaOf(vm, call.arg(4));
        clipArea = ScriptTimeline::Bounds{
            double(area.x), double(area.y), double(area.x) + area.width, double(area.y) + area.height};
    }
    const bool smoothing = vm.toBoolean(call.arg(5));
    if (BitmapDataObject* source = liveArg(call, 0)) {
        drawBitmap(vm, *bitmap, *source, transform, mode, clipArea, smoothing);
        return kDone;
    }
    Object* object = call.arg(0).isObject() ? call.arg(0).asObject() : nullptr;
    if (object && object->kind() == ObjectKind::Clip) {
        if (ScriptTimeline* timeline = static_cast<ClipObject*>(object)->timeline())
            timeline->drawInto(*bitmap->pixels(), transform, mode, clipArea, smoothing);
    }
    return kDone;
}

// paletteMap(source, rect, point, reds, greens, blues, alphas): each pixel becomes the sum
// of the four arrays' entries its channels pick (a channel without an array keeps its value in
// place), wrapping at 32 bits.
Value paletteMap(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 3)
        return kBadArguments;
    if (auto error = badSource(call, 0, 1))
        return *error;
    BitmapDataObject* source = liveArg(call, 0);
    Interpreter& vm = call.vm;
    // Alpha, red, green, blue: the 256 entries of each array, or none.
    const int shifts[4] = {24, 16, 8, 0};
    const std::size_t arrays[4] = {6, 3, 4, 5};
    std::vector<std::uint32_t> tables[4];
    for (int c = 0; c < 4; ++c) {
        const Value array = call.arg(arrays[c]);
        if (!array.isObject())
            continue;
        tables[c].resize(256);
        for (int i = 0; i < 256; ++i)
            tables[c][std::size_t(i)] = vm.toUint32(vm.getMember(array, std::to_string(i)));
    }
    auto copy = copyArea(call, bitmap, source);
    if (!copy)
        return kDone;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < copy->from.height; ++y) {
        for (int x = 0; x < copy->from.width; ++x)
            pixels.push_back(source->pixel(copy->from.x + x, copy->from.y + y));
    }
    std::size_t i = 0;
    for (int y = 0; y < copy->from.height; ++y) {
        for (int x = 0; x < copy->from.width; ++x, ++i) {
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t value = (pixels[i] >> shifts[c]) & 0xFF;
                out += tables[c].empty() ? value << shifts[c] : tables[c][value];
            }
            bitmap->setPixel(copy->toX + x, copy->toY + y, out);
        }
    }
    return kDone;
}

// applyFilter(source, rect, point, filter): the source's rectangle drawn through the filter
// into this bitmap at the point; the filter's spread past the rectangle is cut off.
Value applyFilter(NativeCall& call)
{
    BitmapDataObject* bitmap = live(call);
    if (!bitmap || call.args.size() < 4)
        return kBadArguments;
    if (auto error = badSource(call, 0, 1))
        return *error;
    BitmapDataObject* source = liveArg(call, 0);
    const std::optional<Filter> filter = nativeFilter(call.vm, call.arg(3));
    if (!filter)
        return kBadBitmap;
    auto copy = copyArea(call, bitmap, source);
    if (!copy)
        return kDone;
    PixelReservation memory(call.vm.host().pixelBudget());
    if (!memory.reserve(std::size_t(copy->from.width) * std::size_t(copy->from.height) * 4))
        return kDone;
    QImage layer = source->pixels()->image()->copy(copy->from.x, copy->from.y, copy->from.width, copy->from.height);
    if (layer.isNull())
        return kDone;
    applyFilters(layer, {*filter}, 1.0);
    for (int y = 0; y < layer.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            std::uint32_t p = line[x];
            if (!bitmap->transparent())
                p = BitmapDataObject::premultiply(BitmapDataObject::unpremultiply(p) | 0xFF000000u);
            bitmap->setRaw(copy->toX + x, copy->toY + y, p);
        }
    }
    return kDone;
}

constexpr const char* kNotYet[] = {"perlinNoise", "pixelDissolve"};

// FIXME: perlinNoise and pixelDissolve are not there yet; they report themselves and answer as
// a method that ran.
template <std::size_t Index> Value notYet(NativeCall& call)
{
    call.vm.stub("BitmapData", kNotYet[Index]);
    return live(call) ? kDone : kBadArguments;
}

// BitmapData.loadBitmap(linkage): a new bitmap holding the pixels of the bitmap character
// exported under that name; undefined for a name that names none.
Value loadBitmap(NativeCall& call)
{
    Interpreter& vm = call.vm;
    const BitmapDef* def = call.args.empty() ? nullptr : vm.host().exportedBitmap(vm.toStdString(call.arg(0)));
    const QImage* image = def ? def->image() : nullptr;
    if (!image || image->isNull())
        return Value();
    const Value proto = vm.getMember(call.thisValue, "prototype");
    auto* bitmap = BitmapDataObject::make(
        vm, proto.isObject() ? proto.asObject() : nullptr, image->width(), image->height(), true, 0);
    if (!bitmap)
        return Value();
    const QImage pixels = image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            bitmap->setRaw(x, y, line[x]);
    }
    return Value::object(bitmap);
}

} // namespace

void installBitmapDataClass(Interpreter& vm, Object* global)
{
    Object* package = scriptPackage(vm, global, "flash.display");
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(bitmapDataConstructor, proto);
    vm.setBuiltinObject("BitmapData", constructor);
    vm.defineValue(package, "BitmapData", Value::object(constructor));
    vm.defineMethod(constructor, "loadBitmap", loadBitmap);
    for (const auto& [name, channel] : {std::pair{"RED_CHANNEL", 1}, std::pair{"GREEN_CHANNEL", 2},
             std::pair{"BLUE_CHANNEL", 4}, std::pair{"ALPHA_CHANNEL", 8}})
        vm.defineValue(constructor, name, Value::number(channel), 0);
    defineAccessor(vm, proto, "width", getWidth, nullptr, 0);
    defineAccessor(vm, proto, "height", getHeight, nullptr, 0);
    defineAccessor(vm, proto, "transparent", getTransparent, nullptr, 0);
    defineAccessor(vm, proto, "rectangle", getRectangle, nullptr, 0);
    vm.defineMethod(proto, "getPixel", getPixel);
    vm.defineMethod(proto, "getPixel32", getPixel32);
    vm.defineMethod(proto, "setPixel", setPixel<false>);
    vm.defineMethod(proto, "setPixel32", setPixel<true>);
    vm.defineMethod(proto, "fillRect", fillRect);
    vm.defineMethod(proto, "floodFill", floodFill);
    vm.defineMethod(proto, "scroll", scroll);
    vm.defineMethod(proto, "getColorBoundsRect", getColorBoundsRect);
    vm.defineMethod(proto, "clone", cloneBitmap);
    vm.defineMethod(proto, "dispose", dispose);
    vm.defineMethod(proto, "compare", compare);
    vm.defineMethod(proto, "copyPixels", copyPixels);
    vm.defineMethod(proto, "copyChannel", copyChannel);
    vm.defineMethod(proto, "merge", merge);
    vm.defineMethod(proto, "threshold", threshold);
    vm.defineMethod(proto, "colorTransform", colorTransform);
    vm.defineMethod(proto, "noise", noise);
    vm.defineMethod(proto, "hitTest", hitTest);
    vm.defineMethod(proto, "draw", draw);
    vm.defineMethod(proto, "paletteMap", paletteMap);
    vm.defineMethod(proto, "applyFilter", applyFilter);
    vm.defineMethod(proto, kNotYet[0], notYet<0>);
    vm.defineMethod(proto, kNotYet[1], notYet<1>);
}

} // namespace velumo::engine::avm1
