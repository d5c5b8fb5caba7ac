// Color: the older way to read and set a clip's colour transform, in percent and offsets.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipTarget.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/Tracer.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {

class ColorState final : public Object {
public:
    ColorState(Object* proto, Value target)
        : Object(proto)
        , target(target)
    {
    }
    void trace(Tracer& tracer) const override
    {
        Object::trace(tracer);
        tracer.mark(target);
    }
    Value target;
};

ScriptTimeline* timelineOf(NativeCall& call)
{
    auto* color = call.thisValue.isObject() ? dynamic_cast<ColorState*>(call.thisValue.asObject()) : nullptr;
    return color ? clipTarget(call.vm, color->target) : nullptr;
}

Value colorConstructor(NativeCall& call)
{
    Object* receiver = call.thisObject();
    return Value::object(call.vm.heap().make<ColorState>(receiver ? receiver->proto() : nullptr, call.arg(0)));
}

Value setRgb(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    if (!timeline)
        return Value();
    auto t = timeline->clipTransform();
    if (!t)
        return Value();
    std::uint32_t rgb = call.vm.toUint32(call.arg(0));
    for (int i = 0; i < 3; ++i) {
        t->multiplier[i] = 0;
        t->offset[i] = double((rgb >> (16 - 8 * i)) & 0xFF);
    }
    timeline->setClipTransform(*t);
    return Value();
}

Value getRgb(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto t = timeline ? timeline->clipTransform() : std::nullopt;
    if (!t)
        return Value();
    auto part = [&](int i) { return std::uint32_t(std::int32_t(t->offset[i])) & 0xFF; };
    return Value::number(double((part(0) << 16) | (part(1) << 8) | part(2)));
}

constexpr const char* kPercent[] = {"ra", "ga", "ba", "aa"};
constexpr const char* kOffset[] = {"rb", "gb", "bb", "ab"};

// Only the fields the object has are set.
Value setTransform(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    Value from = call.arg(0);
    auto t = timeline ? timeline->clipTransform() : std::nullopt;
    if (!t || !from.isObject())
        return Value();
    for (int i = 0; i < 4; ++i) {
        Value percent = call.vm.getMember(from, kPercent[i]);
        if (!percent.isUndefined())
            t->multiplier[i] = call.vm.toNumber(percent) / 100;
        Value offset = call.vm.getMember(from, kOffset[i]);
        if (!offset.isUndefined())
            t->offset[i] = call.vm.toNumber(offset);
    }
    timeline->setClipTransform(*t);
    return Value();
}

Value getTransform(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto t = timeline ? timeline->clipTransform() : std::nullopt;
    if (!t)
        return Value();
    Value out = Value::object(call.vm.newObject());
    for (int i = 0; i < 4; ++i) {
        call.vm.setMember(out, kPercent[i], Value::number(t->multiplier[i] * 100));
        call.vm.setMember(out, kOffset[i], Value::number(t->offset[i]));
    }
    return out;
}

} // namespace

void installColorClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject();
    vm.defineValue(global, "Color", Value::object(vm.newNative(colorConstructor, proto)));
    vm.defineMethod(proto, "setRGB", setRgb);
    vm.defineMethod(proto, "getRGB", getRgb);
    vm.defineMethod(proto, "setTransform", setTransform);
    vm.defineMethod(proto, "getTransform", getTransform);
}

} // namespace velumo::engine::avm1
