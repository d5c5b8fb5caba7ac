// flash.geom.Matrix: a, b, c, d, tx and ty are ordinary properties; the methods read them as
// numbers and store numbers.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/ScriptPackage.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {

constexpr const char* kNames[] = {"a", "b", "c", "d", "tx", "ty"};

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

Affine affineOf(Interpreter& vm, Value of)
{
    return {numberOf(vm, of, "a"), numberOf(vm, of, "b"), numberOf(vm, of, "c"), numberOf(vm, of, "d"),
        numberOf(vm, of, "tx"), numberOf(vm, of, "ty")};
}

void store(Interpreter& vm, Value into, const Affine& m)
{
    const double values[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (std::size_t i = 0; i < 6; ++i)
        setMemberOf(vm, into, kNames[i], Value::number(values[i]));
}

// `first` then `second`.
Affine multiply(const Affine& first, const Affine& second)
{
    return {first.a * second.a + first.b * second.c, first.a * second.b + first.b * second.d,
        first.c * second.a + first.d * second.c, first.c * second.b + first.d * second.d,
        first.tx * second.a + first.ty * second.c + second.tx, first.tx * second.b + first.ty * second.d + second.ty};
}

double numberArg(NativeCall& call, std::size_t i, double fallback)
{
    return i < call.args.size() ? call.vm.toNumber(call.args[i]) : fallback;
}

Value makePoint(Interpreter& vm, double x, double y)
{
    Value args[2] = {Value::number(x), Value::number(y)};
    return constructBuiltin(vm, "Point", args);
}

Value matrixConstructor(NativeCall& call)
{
    if (call.args.empty()) {
        store(call.vm, call.thisValue, Affine{});
        return call.thisValue;
    }
    for (std::size_t i = 0; i < 6; ++i)
        setMemberOf(call.vm, call.thisValue, kNames[i], call.arg(i));
    return call.thisValue;
}

Value matrixToString(NativeCall& call)
{
    std::string text = "(";
    for (std::size_t i = 0; i < 6; ++i) {
        if (i)
            text += ", ";
        text += kNames[i];
        text += '=';
        text += call.vm.toStdString(memberOf(call.vm, call.thisValue, kNames[i]));
    }
    return call.vm.newString(text + ")");
}

Value clone(NativeCall& call)
{
    Value args[6];
    for (std::size_t i = 0; i < 6; ++i)
        args[i] = memberOf(call.vm, call.thisValue, kNames[i]);
    return constructBuiltin(call.vm, "Matrix", args);
}

Value concat(NativeCall& call)
{
    if (!call.arg(0).isObject())
        return Value();
    store(call.vm, call.thisValue, multiply(affineOf(call.vm, call.thisValue), affineOf(call.vm, call.arg(0))));
    return Value();
}

Value identity(NativeCall& call)
{
    store(call.vm, call.thisValue, Affine{});
    return Value();
}

Value invert(NativeCall& call)
{
    Affine m = affineOf(call.vm, call.thisValue);
    double det = m.a * m.d - m.b * m.c;
    if (det == 0) {
        store(call.vm, call.thisValue, Affine{});
        return Value();
    }
    Affine inverse{m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0};
    inverse.tx = -(inverse.a * m.tx + inverse.c * m.ty);
    inverse.ty = -(inverse.b * m.tx + inverse.d * m.ty);
    store(call.vm, call.thisValue, inverse);
    return Value();
}

Value rotate(NativeCall& call)
{
    double angle = call.vm.toNumber(call.arg(0));
    Affine rotation{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
    store(call.vm, call.thisValue, multiply(affineOf(call.vm, call.thisValue), rotation));
    return Value();
}

Value scale(NativeCall& call)
{
    Affine scaling{call.vm.toNumber(call.arg(0)), 0, 0, call.vm.toNumber(call.arg(1)), 0, 0};
    store(call.vm, call.thisValue, multiply(affineOf(call.vm, call.thisValue), scaling));
    return Value();
}

Value translate(NativeCall& call)
{
    Affine m = affineOf(call.vm, call.thisValue);
    m.tx += call.vm.toNumber(call.arg(0));
    m.ty += call.vm.toNumber(call.arg(1));
    store(call.vm, call.thisValue, m);
    return Value();
}

Value createBox(NativeCall& call)
{
    double sx = numberArg(call, 0, std::nan(""));
    double sy = numberArg(call, 1, std::nan(""));
    double angle = numberArg(call, 2, 0);
    double cos = std::cos(angle);
    double sin = std::sin(angle);
    store(call.vm, call.thisValue,
        Affine{cos * sx, sin * sy, -sin * sx, cos * sy, numberArg(call, 3, 0), numberArg(call, 4, 0)});
    return Value();
}

// The box a gradient of 1638.4 twips (-819.2 to 819.2) is stretched over.
Value createGradientBox(NativeCall& call)
{
    double width = numberArg(call, 0, std::nan(""));
    double height = numberArg(call, 1, std::nan(""));
    double angle = numberArg(call, 2, 0);
    double cos = std::cos(angle);
    double sin = std::sin(angle);
    double sx = width / 1638.4;
    double sy = height / 1638.4;
    store(call.vm, call.thisValue,
        Affine{cos * sx, sin * sy, -sin * sx, cos * sy, numberArg(call, 3, 0) + width / 2,
            numberArg(call, 4, 0) + height / 2});
    return Value();
}

Value transformPoint(NativeCall& call)
{
    Affine m = affineOf(call.vm, call.thisValue);
    double x = numberOf(call.vm, call.arg(0), "x");
    double y = numberOf(call.vm, call.arg(0), "y");
    return makePoint(call.vm, m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
}

Value deltaTransformPoint(NativeCall& call)
{
    Affine m = affineOf(call.vm, call.thisValue);
    double x = numberOf(call.vm, call.arg(0), "x");
    double y = numberOf(call.vm, call.arg(0), "y");
    return makePoint(call.vm, m.a * x + m.c * y, m.b * x + m.d * y);
}

} // namespace

void installMatrixClass(Interpreter& vm, Object* global)
{
    Object* package = scriptPackage(vm, global, "flash.geom");
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(matrixConstructor, proto);
    vm.setBuiltinObject("Matrix", constructor);
    vm.defineValue(package, "Matrix", Value::object(constructor));
    vm.defineMethod(proto, "toString", matrixToString);
    vm.defineMethod(proto, "clone", clone);
    vm.defineMethod(proto, "concat", concat);
    vm.defineMethod(proto, "identity", identity);
    vm.defineMethod(proto, "invert", invert);
    vm.defineMethod(proto, "rotate", rotate);
    vm.defineMethod(proto, "scale", scale);
    vm.defineMethod(proto, "translate", translate);
    vm.defineMethod(proto, "createBox", createBox);
    vm.defineMethod(proto, "createGradientBox", createGradientBox);
    vm.defineMethod(proto, "transformPoint", transformPoint);
    vm.defineMethod(proto, "deltaTransformPoint", deltaTransformPoint);
}

} // namespace velumo::engine::avm1
