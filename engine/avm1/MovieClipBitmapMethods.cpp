// The members of MovieClip that paint with bitmaps, gradient lines and filters: attachBitmap,
// beginBitmapFill, lineGradientStyle and filters.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/BitmapDataObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/FilterClasses.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"
#include "engine/core/Drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velumo::engine::avm1 {

namespace {

constexpr double kTwips = 20.0;

ScriptTimeline* timelineOf(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self || self->kind() != ObjectKind::Clip)
        return nullptr;
    return static_cast<ClipObject*>(self)->timeline();
}

double finiteMember(Interpreter& vm, Value object, std::string_view name, double fallback)
{
    const double value = vm.toNumber(vm.getMember(object, name));
    return std::isfinite(value) ? value : fallback;
}

// attachBitmap(bitmap, depth, pixelSnapping, smoothing): the bitmap's pixels shown at the depth,
// smoothed only when asked.
Value attachBitmap(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    BitmapDataObject* bitmap = BitmapDataObject::from(call.arg(0));
    if (!timeline || !bitmap || call.args.size() < 2)
        return Value();
    const double depth = call.vm.toNumber(call.arg(1));
    if (!std::isfinite(depth))
        return Value();
    timeline->attachBitmap(bitmap->pixels(), int(depth), call.vm.toBoolean(call.arg(3)));
    return Value();
}

// beginBitmapFill(bitmap, matrix, repeat, smoothing): the matrix maps the bitmap's pixels to
// the clip's; the bitmap repeats unless `repeat` is false (then its edge pixels spread), and
// is smoothed only when asked.
Value beginBitmapFill(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    BitmapDataObject* bitmap = BitmapDataObject::from(call.arg(0));
    if (!timeline || !bitmap || bitmap->disposed())
        return Value();
    Drawing* drawing = timeline->drawingToChange();
    if (!drawing)
        return Value();
    Interpreter& vm = call.vm;
    FillStyle style;
    const bool repeat = call.args.size() < 3 || call.arg(2).isUndefined() || vm.toBoolean(call.arg(2));
    const bool smooth = vm.toBoolean(call.arg(3));
    style.type = repeat ? (smooth ? FillStyle::Type::RepeatingBitmap : FillStyle::Type::RepeatingBitmapHard)
                        : (smooth ? FillStyle::Type::ClippedBitmap : FillStyle::Type::ClippedBitmapHard);
    Matrix matrix;
    const Value m = call.arg(1);
    if (m.isObject()) {
        matrix = Matrix{finiteMember(vm, m, "a", 1), finiteMember(vm, m, "b", 0), finiteMember(vm, m, "c", 0),
            finiteMember(vm, m, "d", 1), finiteMember(vm, m, "tx", 0), finiteMember(vm, m, "ty", 0)};
    }
    // Bitmap pixels to the clip's twips.
    style.matrix = Matrix{matrix.a * kTwips, matrix.b * kTwips, matrix.c * kTwips, matrix.d * kTwips,
        matrix.tx * kTwips, matrix.ty * kTwips};
    style.bitmap = bitmap->pixels();
    drawing->beginFill(style);
    return Value();
}

Rgba colorOf(std::uint32_t rgb, double alpha)
{
    const auto a = std::uint8_t(std::clamp(std::round(alpha * 2.55), 0.0, 255.0));
    return Rgba{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), a};
}

// lineGradientStyle(type, colors, alphas, ratios, matrix, spreadMethod, interpolationMethod,
// focalPointRatio): the gradient the line in force paints with. The reference refuses the call
// (the line keeps its colour) without a matrix, with more than these arguments, with arrays of
// different lengths or with a ratio whose whole part is outside 0..255.
Value lineGradientStyle(NativeCall& call)
{
    Interpreter& vm = call.vm;
    ScriptTimeline* timeline = timelineOf(call);
    if (!timeline || call.args.size() < 5 || call.args.size() > 8 || !call.arg(1).isObject() || !call.arg(2).isObject()
        || !call.arg(3).isObject() || !call.arg(4).isObject())
        return Value();
    const std::string type = vm.toStdString(call.arg(0));
    if (type != "linear" && type != "radial")
        return Value();
    FillStyle style;
    style.type = type == "radial" ? FillStyle::Type::RadialGradient : FillStyle::Type::LinearGradient;
    auto lengthOf = [&](std::size_t i) {
        const double length = vm.toNumber(vm.getMember(call.arg(i), "length"));
        return std::isfinite(length) ? int(std::clamp(length, 0.0, 1e6)) : 0;
    };
    const int count = lengthOf(1);
    if (lengthOf(2) != count || lengthOf(3) != count)
        return Value();
    // At most 15 stops, as for fills.
    for (int i = 0; i < std::min(count, 15); ++i) {
        const std::string index = std::to_string(i);
        const std::uint32_t rgb = std::uint32_t(vm.toInt32(vm.getMember(call.arg(1), index))) & 0xffffff;
        const double alpha = vm.toNumber(vm.getMember(call.arg(2), index));
        const int ratio = vm.toInt32(vm.getMember(call.arg(3), index));
        if (ratio < 0 || ratio > 255)
            return Value();
        style.gradient.stops.push_back(GradientStop{
            std::uint8_t(ratio), colorOf(rgb, std::isfinite(alpha) ? std::clamp(alpha, 0.0, 100.0) : 0.0)});
    }
    if (style.gradient.stops.empty())
        return Value();
    const Value m = call.arg(4);
    constexpr double kSquare = 1638.4; // the gradient square in pixels
    Matrix matrix;
    {
        auto number = [&](std::string_view name) { return finiteMember(vm, m, name, 0); };
        if (!vm.getMember(m, "tx").isUndefined()) {
            matrix = {number("a"), number("b"), number("c"), number("d"), number("tx"), number("ty")};
        } else if (vm.toStdString(vm.getMember(m, "matrixType")) == "box") {
            const double w = number("w"), h = number("h"), r = number("r");
            matrix = {std::cos(r) * w / kSquare, std::sin(r) * h / kSquare, -std::sin(r) * w / kSquare,
                std::cos(r) * h / kSquare, number("x") + w / 2, number("y") + h / 2};
        } else {
            matrix = {number("a") / kSquare, number("b") / kSquare, number("d") / kSquare, number("e") / kSquare,
                number("g"), number("h")};
        }
    }
    style.matrix = Matrix{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx * kTwips, matrix.ty * kTwips};
    if (call.args.size() > 5) {
        const std::string spread = vm.toStdString(call.arg(5));
        style.gradient.spread = spread == "reflect" ? Gradient::Spread::Reflect
            : spread == "repeat"                    ? Gradient::Spread::Repeat
                                                    : Gradient::Spread::Pad;
    }
    if (call.args.size() > 6 && vm.toStdString(call.arg(6)) == "linearRGB")
        style.gradient.interpolation = Gradient::Interpolation::LinearRgb;
    if (call.args.size() > 7 && style.type == FillStyle::Type::RadialGradient) {
        const double focal = vm.toNumber(call.arg(7));
        if (std::isfinite(focal) && focal != 0) {
            style.type = FillStyle::Type::FocalGradient;
            style.gradient.focalPoint = std::clamp(focal, -1.0, 1.0);
        }
    }
    if (Drawing* drawing = timeline->drawingToChange())
        drawing->lineFill(style);
    return Value();
}

constexpr std::string_view kFiltersSlot = "\x01filters";

// MovieClip.filters: copies of the filter objects last stored, in a new array each time.
Value getFilters(NativeCall& call)
{
    Interpreter& vm = call.vm;
    Object* self = call.thisObject();
    ArrayObject* result = vm.newArray();
    const Property* slot = self ? self->findOwn(vm.heap().keyOf(kFiltersSlot)) : nullptr;
    if (slot && slot->value.isObject() && slot->value.asObject()->kind() == ObjectKind::Array) {
        for (const Value& filter : static_cast<ArrayObject*>(slot->value.asObject())->elements())
            result->elements().push_back(cloneFilter(vm, filter));
    }
    return Value::object(result);
}

// Stores copies of the filter objects of an array (other values are left out) and draws the
// clip with the filters the renderer knows.
Value setFilters(NativeCall& call)
{
    Interpreter& vm = call.vm;
    ScriptTimeline* timeline = timelineOf(call);
    Object* self = call.thisObject();
    const Value list = call.arg(0);
    if (!timeline || !self || !list.isObject())
        return Value();
    const double length = vm.toNumber(vm.getMember(list, "length"));
    const int count = std::isfinite(length) ? int(std::clamp(length, 0.0, 64.0)) : 0;
    std::vector<Value> kept;
    std::vector<Filter> filters;
    for (int i = 0; i < count; ++i) {
        const Value filter = vm.getMember(list, std::to_string(i));
        const Value copy = cloneFilter(vm, filter);
        if (copy.isUndefined())
            continue;
        kept.push_back(copy);
        if (auto native = nativeFilter(vm, filter))
            filters.push_back(std::move(*native));
    }
    const StringCell* slot = vm.heap().pinned(kFiltersSlot);
    self->putOwn(vm.heap().keyOf(slot), slot, Value::object(vm.newArray(kept)), DontEnum | DontDelete);
    timeline->setFilters(std::move(filters));
    return Value();
}

// MovieClip.cacheAsBitmap: the clip is drawn on whole pixels while it is set.
Value getCacheAsBitmap(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    return timeline ? Value::boolean(timeline->cacheAsBitmap()) : Value();
}

Value setCacheAsBitmap(NativeCall& call)
{
    if (ScriptTimeline* timeline = timelineOf(call))
        timeline->setCacheAsBitmap(call.vm.toBoolean(call.arg(0)));
    return Value();
}

} // namespace

void installMovieClipBitmapMethods(Interpreter& vm)
{
    Object* proto = vm.clipPrototype();
    vm.defineMethod(proto, "attachBitmap", attachBitmap);
    vm.defineMethod(proto, "beginBitmapFill", beginBitmapFill);
    vm.defineMethod(proto, "lineGradientStyle", lineGradientStyle);
    defineAccessor(vm, proto, "filters", getFilters, setFilters, DontEnum | OnlySwf8Up);
    defineAccessor(vm, proto, "cacheAsBitmap", getCacheAsBitmap, setCacheAsBitmap, DontEnum | OnlySwf8Up);
}

} // namespace velumo::engine::avm1
