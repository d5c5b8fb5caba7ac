// flash.geom.Rectangle: x, y, width and height are ordinary properties of any type; the
// edges and corners are computed from them as numbers. Where a question's coordinates are not
// numbers the answer is undefined, as the reference gives.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"
#include "engine/avm1/ScriptPackage.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {

struct Box {
    double x, y, width, height;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

Box boxOf(Interpreter& vm, Value of)
{
    return {numberOf(vm, of, "x"), numberOf(vm, of, "y"), numberOf(vm, of, "width"), numberOf(vm, of, "height")};
}

// Math.min and Math.max: NaN wins.
double minOf(double a, double b)
{
    return std::isnan(a) || std::isnan(b) ? std::nan("") : std::min(a, b);
}
double maxOf(double a, double b)
{
    return std::isnan(a) || std::isnan(b) ? std::nan("") : std::max(a, b);
}

Value makeRectangle(Interpreter& vm, Value x, Value y, Value width, Value height)
{
    Value args[4] = {x, y, width, height};
    return constructBuiltin(vm, "Rectangle", args);
}

Value makeRectangle(Interpreter& vm, const Box& box)
{
    return makeRectangle(
        vm, Value::number(box.x), Value::number(box.y), Value::number(box.width), Value::number(box.height));
}

Value makePoint(Interpreter& vm, Value x, Value y)
{
    Value args[2] = {x, y};
    return constructBuiltin(vm, "Point", args);
}

Value rectangleConstructor(NativeCall& call)
{
    bool none = call.args.empty();
    const char* names[] = {"x", "y", "width", "height"};
    for (std::size_t i = 0; i < 4; ++i)
        setMemberOf(call.vm, call.thisValue, names[i], none ? Value::number(0) : call.arg(i));
    return call.thisValue;
}

Value get(NativeCall& call, const char* name)
{
    return memberOf(call.vm, call.thisValue, name);
}

void set(NativeCall& call, const char* name, Value value)
{
    setMemberOf(call.vm, call.thisValue, name, value);
}

void setNumber(NativeCall& call, const char* name, double value)
{
    set(call, name, Value::number(value));
}

Value rectangleToString(NativeCall& call)
{
    auto text = [&](const char* name) { return call.vm.toStdString(get(call, name)); };
    return call.vm.newString(
        "(x=" + text("x") + ", y=" + text("y") + ", w=" + text("width") + ", h=" + text("height") + ")");
}

Value getLeft(NativeCall& call)
{
    return get(call, "x");
}
Value getTop(NativeCall& call)
{
    return get(call, "y");
}
Value getRight(NativeCall& call)
{
    return Value::number(boxOf(call.vm, call.thisValue).right());
}
Value getBottom(NativeCall& call)
{
    return Value::number(boxOf(call.vm, call.thisValue).bottom());
}

// Moving an edge keeps the opposite one.
Value setLeft(NativeCall& call)
{
    Box box = boxOf(call.vm, call.thisValue);
    setNumber(call, "width", box.right() - call.vm.toNumber(call.arg(0)));
    set(call, "x", call.arg(0));
    return Value();
}
Value setTop(NativeCall& call)
{
    Box box = boxOf(call.vm, call.thisValue);
    setNumber(call, "height", box.bottom() - call.vm.toNumber(call.arg(0)));
    set(call, "y", call.arg(0));
    return Value();
}
Value setRight(NativeCall& call)
{
    setNumber(call, "width", call.vm.toNumber(call.arg(0)) - boxOf(call.vm, call.thisValue).x);
    return Value();
}
Value setBottom(NativeCall& call)
{
    setNumber(call, "height", call.vm.toNumber(call.arg(0)) - boxOf(call.vm, call.thisValue).y);
    return Value();
}

Value getTopLeft(NativeCall& call)
{
    return makePoint(call.vm, get(call, "x"), get(call, "y"));
}
Value setTopLeft(NativeCall& call)
{
    Box box = boxOf(call.vm, call.thisValue);
    Value x = memberOf(call.vm, call.arg(0), "x");
    Value y = memberOf(call.vm, call.arg(0), "y");
    setNumber(call, "width", box.right() - call.vm.toNumber(x));
    setNumber(call, "height", box.bottom() - call.vm.toNumber(y));
    set(call, "x", x);
    set(call, "y", y);
    return Value();
}
Value getBottomRight(NativeCall& call)
{
    Box box = boxOf(call.vm, call.thisValue);
    return makePoint(call.vm, Value::number(box.right()), Value::number(box.bottom()));
}
Value setBottomRight(NativeCall& call)
{
    Box box = boxOf(call.vm, call.thisValue);
    setNumber(call, "width", numberOf(call.vm, call.arg(0), "x") - box.x);
    setNumber(call, "height", numberOf(call.vm, call.arg(0), "y") - box.y);
    return Value();
}
Value getSize(NativeCall& call)
{
    return makePoint(call.vm, get(call, "width"), get(call, "height"));
}
Value setSize(NativeCall& call)
{
    set(call, "width", memberOf(call.vm, call.arg(0), "x"));
    set(call, "height", memberOf(call.vm, call.arg(0), "y"));
    return Value();
}

Value clone(NativeCall& call)
{
    return makeRectangle(call.vm, get(call, "x"), get(call, "y"), get(call, "width"), get(call, "height"));
}

Value equals(NativeCall& call)
{
    Value other = call.arg(0);
    Object* constructor = call.vm.builtinObject("Rectangle");
    if (!constructor || !call.vm.instanceOf(other, constructor))
        return Value::boolean(false);
    for (const char* name : {"x", "y", "width", "height"}) {
        if (!call.vm.looseEquals(get(call, name), memberOf(call.vm, other, name)))
            return Value::boolean(false);
    }
    return Value::boolean(true);
}

Value isEmpty(NativeCall& call)
{
    Box box = boxOf(call.vm, call.thisValue);
    return Value::boolean(!(box.width > 0 && box.height > 0));
}

Value setEmpty(NativeCall& call)
{
    for (const char* name : {"x", "y", "width", "height"})
        setNumber(call, name, 0);
    return Value();
}

Value containsXY(Interpreter& vm, Value self, double x, double y)
{
    if (std::isnan(x) || std::isnan(y))
        return Value();
    Box box = boxOf(vm, self);
    return Value::boolean(x >= box.x && x < box.right() && y >= box.y && y < box.bottom());
}

Value contains(NativeCall& call)
{
    return containsXY(call.vm, call.thisValue, call.vm.toNumber(call.arg(0)), call.vm.toNumber(call.arg(1)));
}

Value containsPoint(NativeCall& call)
{
    return containsXY(
        call.vm, call.thisValue, numberOf(call.vm, call.arg(0), "x"), numberOf(call.vm, call.arg(0), "y"));
}

Value containsRectangle(NativeCall& call)
{
    Box other = boxOf(call.vm, call.arg(0));
    if (std::isnan(other.x) || std::isnan(other.y) || std::isnan(other.width) || std::isnan(other.height))
        return Value();
    Box box = boxOf(call.vm, call.thisValue);
    return Value::boolean(
        other.x >= box.x && other.y >= box.y && other.right() <= box.right() && other.bottom() <= box.bottom());
}

void inflateBy(NativeCall& call, double dx, double dy)
{
    Box box = boxOf(call.vm, call.thisValue);
    setNumber(call, "x", box.x - dx);
    setNumber(call, "width", box.width + 2 * dx);
    setNumber(call, "y", box.y - dy);
    setNumber(call, "height", box.height + 2 * dy);
}

Value inflate(NativeCall& call)
{
    inflateBy(call, call.vm.toNumber(call.arg(0)), call.vm.toNumber(call.arg(1)));
    return Value();
}

Value inflatePoint(NativeCall& call)
{
    inflateBy(call, numberOf(call.vm, call.arg(0), "x"), numberOf(call.vm, call.arg(0), "y"));
    return Value();
}

void offsetBy(NativeCall& call, double dx, double dy)
{
    Box box = boxOf(call.vm, call.thisValue);
    setNumber(call, "x", box.x + dx);
    setNumber(call, "y", box.y + dy);
}

Value offset(NativeCall& call)
{
    offsetBy(call, call.vm.toNumber(call.arg(0)), call.vm.toNumber(call.arg(1)));
    return Value();
}

Value offsetPoint(NativeCall& call)
{
    offsetBy(call, numberOf(call.vm, call.arg(0), "x"), numberOf(call.vm, call.arg(0), "y"));
    return Value();
}

// The overlap, or nothing (an empty rectangle at 0, 0) where there is none.
std::optional<Box> overlap(Interpreter& vm, Value a, Value b)
{
    Box p = boxOf(vm, a);
    Box q = boxOf(vm, b);
    double left = maxOf(p.x, q.x);
    double top = maxOf(p.y, q.y);
    double right = minOf(p.right(), q.right());
    double bottom = minOf(p.bottom(), q.bottom());
    if (!(right > left && bottom > top))
        return std::nullopt;
    return Box{left, top, right - left, bottom - top};
}

Value intersection(NativeCall& call)
{
    auto box = overlap(call.vm, call.thisValue, call.arg(0));
    return makeRectangle(call.vm, box.value_or(Box{0, 0, 0, 0}));
}

Value intersects(NativeCall& call)
{
    return Value::boolean(overlap(call.vm, call.thisValue, call.arg(0)).has_value());
}

Value unionOf(NativeCall& call)
{
    Box p = boxOf(call.vm, call.thisValue);
    Box q = boxOf(call.vm, call.arg(0));
    double left = minOf(p.x, q.x);
    double top = minOf(p.y, q.y);
    double right = maxOf(p.right(), q.right());
    double bottom = maxOf(p.bottom(), q.bottom());
    return makeRectangle(call.vm, Box{left, top, right - left, bottom - top});
}

} // namespace

void installRectangleClass(Interpreter& vm, Object* global)
{
    Object* package = scriptPackage(vm, global, "flash.geom");
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(rectangleConstructor, proto);
    vm.setBuiltinObject("Rectangle", constructor);
    vm.defineValue(package, "Rectangle", Value::object(constructor));
    vm.defineMethod(proto, "toString", rectangleToString);
    vm.defineMethod(proto, "clone", clone);
    vm.defineMethod(proto, "equals", equals);
    vm.defineMethod(proto, "isEmpty", isEmpty);
    vm.defineMethod(proto, "setEmpty", setEmpty);
    vm.defineMethod(proto, "contains", contains);
    vm.defineMethod(proto, "containsPoint", containsPoint);
    vm.defineMethod(proto, "containsRectangle", containsRectangle);
    vm.defineMethod(proto, "inflate", inflate);
    vm.defineMethod(proto, "inflatePoint", inflatePoint);
    vm.defineMethod(proto, "offset", offset);
    vm.defineMethod(proto, "offsetPoint", offsetPoint);
    vm.defineMethod(proto, "intersection", intersection);
    vm.defineMethod(proto, "intersects", intersects);
    vm.defineMethod(proto, "union", unionOf);
    defineAccessor(vm, proto, "left", getLeft, setLeft);
    defineAccessor(vm, proto, "top", getTop, setTop);
    defineAccessor(vm, proto, "right", getRight, setRight);
    defineAccessor(vm, proto, "bottom", getBottom, setBottom);
    defineAccessor(vm, proto, "topLeft", getTopLeft, setTopLeft);
    defineAccessor(vm, proto, "bottomRight", getBottomRight, setBottomRight);
    defineAccessor(vm, proto, "size", getSize, setSize);
}

} // namespace velumo::engine::avm1
