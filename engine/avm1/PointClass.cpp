// flash.geom.Point: x and y are ordinary properties of any type; the methods read them as
// numbers.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"
#include "engine/avm1/ScriptPackage.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {

Value makePoint(Interpreter& vm, Value x, Value y)
{
    Value args[2] = {x, y};
    return constructBuiltin(vm, "Point", args);
}

Value makePoint(Interpreter& vm, double x, double y)
{
    return makePoint(vm, Value::number(x), Value::number(y));
}

Value pointConstructor(NativeCall& call)
{
    // No argument is the origin; otherwise the values as given (a missing y is undefined).
    bool none = call.args.empty();
    setMemberOf(call.vm, call.thisValue, "x", none ? Value::number(0) : call.arg(0));
    setMemberOf(call.vm, call.thisValue, "y", none ? Value::number(0) : call.arg(1));
    return call.thisValue;
}

double x(NativeCall& call, Value of)
{
    return numberOf(call.vm, of, "x");
}

double y(NativeCall& call, Value of)
{
    return numberOf(call.vm, of, "y");
}

Value pointToString(NativeCall& call)
{
    std::string text = "(x=" + call.vm.toStdString(memberOf(call.vm, call.thisValue, "x"))
        + ", y=" + call.vm.toStdString(memberOf(call.vm, call.thisValue, "y")) + ")";
    return call.vm.newString(std::move(text));
}

Value add(NativeCall& call)
{
    Value other = call.arg(0);
    return makePoint(call.vm, call.vm.add(memberOf(call.vm, call.thisValue, "x"), memberOf(call.vm, other, "x")),
        call.vm.add(memberOf(call.vm, call.thisValue, "y"), memberOf(call.vm, other, "y")));
}

Value subtract(NativeCall& call)
{
    Value other = call.arg(0);
    return makePoint(call.vm, x(call, call.thisValue) - x(call, other), y(call, call.thisValue) - y(call, other));
}

Value clone(NativeCall& call)
{
    return makePoint(call.vm, memberOf(call.vm, call.thisValue, "x"), memberOf(call.vm, call.thisValue, "y"));
}

Value equals(NativeCall& call)
{
    Value other = call.arg(0);
    Object* constructor = call.vm.builtinObject("Point");
    if (!constructor || !call.vm.instanceOf(other, constructor))
        return Value::boolean(false);
    return Value::boolean(call.vm.looseEquals(memberOf(call.vm, call.thisValue, "x"), memberOf(call.vm, other, "x"))
        && call.vm.looseEquals(memberOf(call.vm, call.thisValue, "y"), memberOf(call.vm, other, "y")));
}

Value offset(NativeCall& call)
{
    setMemberOf(call.vm, call.thisValue, "x", call.vm.add(memberOf(call.vm, call.thisValue, "x"), call.arg(0)));
    setMemberOf(call.vm, call.thisValue, "y", call.vm.add(memberOf(call.vm, call.thisValue, "y"), call.arg(1)));
    return Value();
}

Value normalize(NativeCall& call)
{
    double px = x(call, call.thisValue);
    double py = y(call, call.thisValue);
    double length = std::hypot(px, py);
    if (length > 0) {
        double scale = call.vm.toNumber(call.arg(0)) / length;
        setMemberOf(call.vm, call.thisValue, "x", Value::number(px * scale));
        setMemberOf(call.vm, call.thisValue, "y", Value::number(py * scale));
    }
    return Value();
}

Value length(NativeCall& call)
{
    return Value::number(std::hypot(x(call, call.thisValue), y(call, call.thisValue)));
}

Value distance(NativeCall& call)
{
    Value a = call.arg(0);
    Value b = call.arg(1);
    if (!a.isObject() || !b.isObject())
        return Value();
    return Value::number(std::hypot(x(call, a) - x(call, b), y(call, a) - y(call, b)));
}

Value interpolate(NativeCall& call)
{
    Value a = call.arg(0);
    Value b = call.arg(1);
    double f = call.vm.toNumber(call.arg(2));
    return makePoint(call.vm, x(call, b) + f * (x(call, a) - x(call, b)), y(call, b) + f * (y(call, a) - y(call, b)));
}

Value polar(NativeCall& call)
{
    double length = call.vm.toNumber(call.arg(0));
    double angle = call.vm.toNumber(call.arg(1));
    return makePoint(call.vm, length * std::cos(angle), length * std::sin(angle));
}

} // namespace

void installPointClass(Interpreter& vm, Object* global)
{
    Object* package = scriptPackage(vm, global, "flash.geom");
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(pointConstructor, proto);
    vm.setBuiltinObject("Point", constructor);
    vm.defineValue(package, "Point", Value::object(constructor));
    vm.defineMethod(constructor, "distance", distance);
    vm.defineMethod(constructor, "interpolate", interpolate);
    vm.defineMethod(constructor, "polar", polar);
    vm.defineMethod(proto, "toString", pointToString);
    vm.defineMethod(proto, "add", add);
    vm.defineMethod(proto, "subtract", subtract);
    vm.defineMethod(proto, "clone", clone);
    vm.defineMethod(proto, "equals", equals);
    vm.defineMethod(proto, "offset", offset);
    vm.defineMethod(proto, "normalize", normalize);
    defineAccessor(vm, proto, "length", length);
}

} // namespace velumo::engine::avm1
