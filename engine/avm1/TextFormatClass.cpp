// TextFormat: a set of text attributes, each of which may be null.
#include "engine/avm1/TextFormatClass.h"
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/TextFormatObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace velumo::engine::avm1 {

namespace {

enum class Attr {
    Font,
    Size,
    Color,
    Url,
    Target,
    Bold,
    Italic,
    Underline,
    Align,
    LeftMargin,
    RightMargin,
    Indent,
    Leading,
    BlockIndent,
    TabStops,
    Bullet,
    Kerning,
    LetterSpacing,
    Display,
};

constexpr qsizetype kMaxFontName = 64;
// A bound on the stops read from a script's object (its length may be anything).
constexpr int kMaxTabStops = 1000;

// Whole pixels as the player stores them: halves round to even; NaN, infinities and numbers
// past 32 bits become the smallest 32-bit integer.
double wholePixels(double value)
{
    if (!std::isfinite(value) || value >= 2147483648.0 || value < -2147483648.0)
        return double(std::numeric_limits<std::int32_t>::min());
    return std::nearbyint(value);
}

// Margins are never negative (NaN is 0 too).
double margin(double value)
{
    if (std::isnan(value) || value < 0)
        return 0;
    return wholePixels(value);
}

Value stringOrNull(Interpreter& vm, const std::optional<QString>& text)
{
    return text ? vm.newString(text->toStdString()) : Value::null();
}

template <typename T> Value numberOrNull(const std::optional<T>& value)
{
    return value ? Value::number(double(*value)) : Value::null();
}

Value boolOrNull(const std::optional<bool>& value)
{
    return value ? Value::boolean(*value) : Value::null();
}

QString qstring(Interpreter& vm, Value value)
{
    const std::string_view text = vm.toString(value)->view();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string_view alignName(TextAlign align)
{
    switch (align) {
    case TextAlign::Right:
        return "right";
    case TextAlign::Center:
        return "center";
    case TextAlign::Justify:
        return "justify";
    case TextAlign::Left:
        break;
    }
    return "left";
}

std::optional<TextAlign> alignNamed(const QString& text)
{
    const QString name = text.toLower();
    if (name == u"left")
        return TextAlign::Left;
    if (name == u"center")
        return TextAlign::Center;
    if (name == u"right")
        return TextAlign::Right;
    if (name == u"justify")
        return TextAlign::Justify;
    return std::nullopt;
}

template <Attr A> Value getAttr(NativeCall& call)
{
    TextFormatObject* self = TextFormatObject::from(call.thisValue);
    if (!self)
        return Value();
    const PartialFormat& f = self->format;
    Interpreter& vm = call.vm;
    switch (A) {
    case Attr::Font:
        return stringOrNull(vm, f.font);
    case Attr::Size:
        return numberOrNull(f.size);
    case Attr::Color:
        return numberOrNull(f.color);
    case Attr::Url:
        return stringOrNull(vm, f.url);
    case Attr::Target:
        return stringOrNull(vm, f.target);
    case Attr::Bold:
        return boolOrNull(f.bold);
    case Attr::Italic:
        return boolOrNull(f.italic);
    case Attr::Underline:
        return boolOrNull(f.underline);
    case Attr::Align:
        return f.align ? vm.str(alignName(*f.align)) : Value::null();
    case Attr::LeftMargin:
        return numberOrNull(f.leftMargin);
    case Attr::RightMargin:
        return numberOrNull(f.rightMargin);
    case Attr::Indent:
        return numberOrNull(f.indent);
    case Attr::Leading:
        return numberOrNull(f.leading);
    case Attr::BlockIndent:
        return numberOrNull(f.blockIndent);
    case Attr::TabStops: {
        if (!f.tabStops)
            return Value::null();
        std::vector<Value> stops;
        for (int stop : *f.tabStops)
            stops.push_back(Value::number(stop));
        return Value::object(vm.newArray(stops));
    }
    case Attr::Bullet:
        return boolOrNull(f.bullet);
    case Attr::Kerning:
        return boolOrNull(f.kerning);
    case Attr::LetterSpacing:
        return numberOrNull(f.letterSpacing);
    case Attr::Display:
        return vm.str(f.display);
    }
    return Value();
}

template <Attr A> Value setAttr(NativeCall& call)
{
    TextFormatObject* self = TextFormatObject::from(call.thisValue);
    if (!self)
        return Value();
    PartialFormat& f = self->format;
    Interpreter& vm = call.vm;
    const Value value = call.arg(0);
    const bool none = value.isNullish();
    // SWF 8 rounds halves to even; earlier versions cut towards zero as ToInt32 does, and
    // keep every paragraph measure at 0 or above.
    const bool rounds = vm.swfVersion() >= 8;
    auto number = [&](std::optional<double>& slot, double (*convert)(double)) {
        if (none)
            slot.reset();
        else if (rounds)
            slot = convert(vm.toNumber(value));
        else
            slot = convert == wholePixels && A == Attr::Size ? double(vm.toInt32(value))
                                                             : std::max(0.0, double(vm.toInt32(value)));
    };
    auto text = [&](std::optional<QString>& slot) {
        if (none)
            slot.reset();
        else
            slot = qstring(vm, value);
    };
    auto flag = [&](std::optional<bool>& slot) {
        if (none)
            slot.reset();
        else
            slot = vm.toBoolean(value);
    };
    switch (A) {
    case Attr::Font:
        text(f.font);
        // The player keeps 64 characters of a font name.
        if (f.font && f.font->size() > kMaxFontName)
            f.font->truncate(kMaxFontName);
        break;
    case Attr::Size:
        number(f.size, wholePixels);
        break;
    case Attr::Color:
        if (none)
            f.color.reset();
        else
            f.color = vm.toUint32(value);
        break;
    case Attr::Url:
        text(f.url);
        break;
    case Attr::Target:
        text(f.target);
        break;
    case Attr::Bold:
        flag(f.bold);
        break;
    case Attr::Italic:
        flag(f.italic);
        break;
    case Attr::Underline:
        flag(f.underline);
        break;
    case Attr::Align: {
        // Null, undefined and unknown names leave the alignment as it was.
        if (auto align = alignNamed(qstring(vm, value)))
            f.align = align;
        break;
    }
    case Attr::LeftMargin:
        number(f.leftMargin, margin);
        break;
    case Attr::RightMargin:
        number(f.rightMargin, margin);
        break;
    case Attr::Indent:
        number(f.indent, wholePixels);
        break;
    case Attr::Leading:
        number(f.leading, wholePixels);
        break;
    case Attr::BlockIndent:
        number(f.blockIndent, wholePixels);
        break;
    case Attr::TabStops: {
        // Any object with a length and elements gives the stops.
        if (!value.isObject()) {
            f.tabStops.reset();
            break;
        }
        const double length = vm.toNumber(vm.getMember(value, "length"));
        const int count = std::isfinite(length) ? std::clamp(int(length), 0, kMaxTabStops) : 0;
        std::vector<int> stops;
        for (int i = 0; i < count && !vm.throwing(); ++i)
            stops.push_back(int(wholePixels(vm.toNumber(vm.getMember(value, std::to_string(i))))));
        f.tabStops = std::move(stops);
        break;
    }
    case Attr::Bullet:
        flag(f.bullet);
        break;
    case Attr::Kerning:
        flag(f.kerning);
        break;
    case Attr::LetterSpacing:
        if (none)
            f.letterSpacing.reset();
        else
            f.letterSpacing = vm.toNumber(value);
        break;
    case Attr::Display: {
        // Only the exact names count; anything else is "block".
        const std::string_view name = vm.toString(value)->view();
        f.display = name == "inline" ? "inline" : name == "none" ? "none" : "block";
        break;
    }
    }
    return Value();
}

template <Attr A> void defineAttr(Interpreter& vm, Object* proto, std::string_view name)
{
    const StringCell* text = vm.heap().intern(name);
    Property& property = proto->putOwn(vm.heap().keyOf(text), text, Value(), DontEnum);
    property.getter = vm.newNative(getAttr<A>);
    property.setter = vm.newNative(setAttr<A>);
}

// new TextFormat(font, size, color, bold, italic, underline, url, target, align, leftMargin,
// rightMargin, indent, leading): the arguments given set their attributes.
Value textFormatConstructor(NativeCall& call)
{
    Interpreter& vm = call.vm;
    Object* self = call.thisObject();
    TextFormatObject* format = TextFormatObject::from(call.thisValue);
    if (!format) {
        Object* proto = self ? self->proto() : nullptr;
        format = vm.heap().make<TextFormatObject>(proto);
        vm.pinValue(Value::object(format));
        if (self) {
            for (const Property& property : self->properties())
                format->putOwn(property.key, property.name, property.value, property.flags);
        }
    }
    // The constructor converts as ToInt32 does (cut towards zero, no clamping), unlike the
    // setters; null and undefined leave an attribute null.
    PartialFormat& f = format->format;
    auto given = [&](std::size_t i) { return i < call.args.size() && !call.args[i].isNullish(); };
    auto text = [&](std::size_t i, std::optional<QString>& slot) {
        if (given(i))
            slot = qstring(vm, call.args[i]);
    };
    auto integer = [&](std::size_t i, std::optional<double>& slot) {
        if (given(i))
            slot = vm.toInt32(call.args[i]);
    };
    auto flag = [&](std::size_t i, std::optional<bool>& slot) {
        if (given(i))
            slot = vm.toBoolean(call.args[i]);
    };
    text(0, f.font);
    if (f.font && f.font->size() > kMaxFontName)
        f.font->truncate(kMaxFontName);
    integer(1, f.size);
    if (given(2))
        f.color = vm.toUint32(call.args[2]);
    flag(3, f.bold);
    flag(4, f.italic);
    flag(5, f.underline);
    text(6, f.url);
    text(7, f.target);
    if (given(8))
        f.align = alignNamed(qstring(vm, call.args[8]));
    integer(9, f.leftMargin);
    integer(10, f.rightMargin);
    integer(11, f.indent);
    integer(12, f.leading);
    return Value::object(format);
}

} // namespace

TextFormatObject* newTextFormat(Interpreter& vm)
{
    Object* proto = vm.objectPrototype();
    const Value constructor = vm.getMember(Value::object(vm.global()), "TextFormat");
    if (constructor.isObject()) {
        const Value prototype = vm.getMember(constructor, "prototype");
        if (prototype.isObject())
            proto = prototype.asObject();
    }
    return vm.heap().make<TextFormatObject>(proto);
}

void installTextFormatClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject(vm.objectPrototype());
    FunctionObject* constructor = vm.newNative(textFormatConstructor, proto);
    vm.defineValue(global, "TextFormat", Value::object(constructor));
    defineAttr<Attr::Font>(vm, proto, "font");
    defineAttr<Attr::Size>(vm, proto, "size");
    defineAttr<Attr::Color>(vm, proto, "color");
    defineAttr<Attr::Url>(vm, proto, "url");
    defineAttr<Attr::Target>(vm, proto, "target");
    defineAttr<Attr::Bold>(vm, proto, "bold");
    defineAttr<Attr::Italic>(vm, proto, "italic");
    defineAttr<Attr::Underline>(vm, proto, "underline");
    defineAttr<Attr::Align>(vm, proto, "align");
    defineAttr<Attr::LeftMargin>(vm, proto, "leftMargin");
    defineAttr<Attr::RightMargin>(vm, proto, "rightMargin");
    defineAttr<Attr::Indent>(vm, proto, "indent");
    defineAttr<Attr::Leading>(vm, proto, "leading");
    defineAttr<Attr::BlockIndent>(vm, proto, "blockIndent");
    defineAttr<Attr::TabStops>(vm, proto, "tabStops");
    defineAttr<Attr::Bullet>(vm, proto, "bullet");
    defineAttr<Attr::Kerning>(vm, proto, "kerning");
    defineAttr<Attr::LetterSpacing>(vm, proto, "letterSpacing");
    defineAttr<Attr::Display>(vm, proto, "display");
}

} // namespace velumo::engine::avm1
