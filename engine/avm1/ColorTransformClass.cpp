// flash.geom.ColorTransform: multipliers and offsets as accessors, rgb and concat.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ColorTransformObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"
#include "engine/avm1/ScriptPackage.h"

namespace velumo::engine::avm1 {

namespace {

ColorTransformObject* self(NativeCall& call)
{
    return ColorTransformObject::from(call.thisValue);
}

Value colorTransformConstructor(NativeCall& call)
{
    Object* receiver = call.thisObject();
    Object* proto = receiver ? receiver->proto() : nullptr;
    auto* made = call.vm.heap().make<ColorTransformObject>(proto);
    // All eight values or none: fewer leave the identity.
    if (call.args.size() >= 8) {
        for (std::size_t i = 0; i < 4; ++i) {
            made->multiplier[i] = call.vm.toNumber(call.args[i]);
            made->offset[i] = call.vm.toNumber(call.args[4 + i]);
        }
    }
    return Value::object(made);
}

template <bool Offset, int Channel> Value getPart(NativeCall& call)
{
    ColorTransformObject* ct = self(call);
    if (!ct)
        return Value();
    return Value::number(Offset ? ct->offset[Channel] : ct->multiplier[Channel]);
}

template <bool Offset, int Channel> Value setPart(NativeCall& call)
{
    if (ColorTransformObject* ct = self(call))
        (Offset ? ct->offset[Channel] : ct->multiplier[Channel]) = call.vm.toNumber(call.arg(0));
    return Value();
}

// The colour the offsets add, as 0xRRGGBB.
Value getRgb(NativeCall& call)
{
    ColorTransformObject* ct = self(call);
    if (!ct)
        return Value();
    auto part = [&](int i) { return std::uint32_t(call.vm.toInt32(Value::number(ct->offset[i]))); };
    return Value::number(double(std::int32_t((part(0) << 16) | (part(1) << 8) | part(2))));
}

// Setting a colour makes the red, green and blue multipliers 0 and the offsets that colour.
Value setRgb(NativeCall& call)
{
    ColorTransformObject* ct = self(call);
    if (!ct)
        return Value();
    std::uint32_t rgb = call.vm.toUint32(call.arg(0));
    for (int i = 0; i < 3; ++i) {
        ct->multiplier[i] = 0;
        ct->offset[i] = double((rgb >> (16 - 8 * i)) & 0xFF);
    }
    return Value();
}

// this = this applied after `second`.
Value concat(NativeCall& call)
{
    ColorTransformObject* ct = self(call);
    ColorTransformObject* second = ColorTransformObject::from(call.arg(0));
    if (!ct || !second)
        return Value();
    for (int i = 0; i < 4; ++i) {
        ct->offset[i] += ct->multiplier[i] * second->offset[i];
        ct->multiplier[i] *= second->multiplier[i];
    }
    return Value();
}

Value colorTransformToString(NativeCall& call)
{
    ColorTransformObject* ct = self(call);
    if (!ct)
        return Value();
    static constexpr const char* kMultipliers[]
        = {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier"};
    static constexpr const char* kOffsets[] = {"redOffset", "greenOffset", "blueOffset", "alphaOffset"};
    std::string text = "(";
    auto add = [&](const char* name, double value) {
        if (text.size() > 1)
            text += ", ";
        text += name;
        text += '=';
        text += call.vm.toStdString(Value::number(value));
    };
    for (int i = 0; i < 4; ++i)
        add(kMultipliers[i], ct->multiplier[i]);
    for (int i = 0; i < 4; ++i)
        add(kOffsets[i], ct->offset[i]);
    return call.vm.newString(text + ")");
}

} // namespace

void installColorTransformClass(Interpreter& vm, Object* global)
{
    Object* package = scriptPackage(vm, global, "flash.geom");
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(colorTransformConstructor, proto);
    vm.setBuiltinObject("ColorTransform", constructor);
    vm.defineValue(package, "ColorTransform", Value::object(constructor));
    // Enumerable, as the reference lists them.
    defineAccessor(vm, proto, "alphaMultiplier", getPart<false, 3>, setPart<false, 3>, 0);
    defineAccessor(vm, proto, "redMultiplier", getPart<false, 0>, setPart<false, 0>, 0);
    defineAccessor(vm, proto, "greenMultiplier", getPart<false, 1>, setPart<false, 1>, 0);
    defineAccessor(vm, proto, "blueMultiplier", getPart<false, 2>, setPart<false, 2>, 0);
    defineAccessor(vm, proto, "alphaOffset", getPart<true, 3>, setPart<true, 3>, 0);
    defineAccessor(vm, proto, "redOffset", getPart<true, 0>, setPart<true, 0>, 0);
    defineAccessor(vm, proto, "greenOffset", getPart<true, 1>, setPart<true, 1>, 0);
    defineAccessor(vm, proto, "blueOffset", getPart<true, 2>, setPart<true, 2>, 0);
    defineAccessor(vm, proto, "rgb", getRgb, setRgb, 0);
    vm.defineValue(proto, "concat", Value::object(vm.newNative(concat)), 0);
    vm.defineValue(proto, "toString", Value::object(vm.newNative(colorTransformToString)), 0);
}

} // namespace velumo::engine::avm1
