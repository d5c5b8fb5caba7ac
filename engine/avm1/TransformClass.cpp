// flash.geom.Transform and MovieClip.transform: a view of one clip's matrix and colour
// transform. Every read makes a new Matrix or ColorTransform from the clip as it is now.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/ColorTransformObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"
#include "engine/avm1/ScriptPackage.h"
#include "engine/avm1/Tracer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velumo::engine::avm1 {

namespace {

class TransformState final : public Object {
public:
    TransformState(Object* proto, ClipObject* clip)
        : Object(proto)
        , clip(clip)
    {
    }
    void trace(Tracer& tracer) const override
    {
        Object::trace(tracer);
        tracer.mark(clip);
    }
    ClipObject* clip;
};

ClipObject* clipOf(Value value)
{
    Object* object = value.isObject() ? value.asObject() : nullptr;
    return object && object->kind() == ObjectKind::Clip ? static_cast<ClipObject*>(object) : nullptr;
}

ScriptTimeline* timelineOf(NativeCall& call)
{
    auto* state = call.thisValue.isObject() ? dynamic_cast<TransformState*>(call.thisValue.asObject()) : nullptr;
    return state && state->clip ? state->clip->timeline() : nullptr;
}

Value makeMatrix(Interpreter& vm, const ClipTransform& t)
{
    Value args[6] = {Value::number(t.a), Value::number(t.b), Value::number(t.c), Value::number(t.d),
        Value::number(t.tx), Value::number(t.ty)};
    return constructBuiltin(vm, "Matrix", args);
}

Value makeColorTransform(Interpreter& vm, const ClipTransform& t)
{
    Value made = constructBuiltin(vm, "ColorTransform", {});
    if (ColorTransformObject* ct = ColorTransformObject::from(made)) {
        for (int i = 0; i < 4; ++i) {
            ct->multiplier[i] = t.multiplier[i];
            ct->offset[i] = t.offset[i];
        }
    }
    return made;
}

// The clip's transform combined with its parents' up to its level.
ClipTransform concatenated(ScriptTimeline& timeline)
{
    ClipTransform result = timeline.clipTransform().value_or(ClipTransform{});
    for (ScriptTimeline* parent = timeline.parent(); parent; parent = parent->parent()) {
        ClipTransform p = parent->clipTransform().value_or(ClipTransform{});
        ClipTransform r = result;
        result.a = p.a * r.a + p.c * r.b;
        result.b = p.b * r.a + p.d * r.b;
        result.c = p.a * r.c + p.c * r.d;
        result.d = p.b * r.c + p.d * r.d;
        result.tx = p.a * r.tx + p.c * r.ty + p.tx;
        result.ty = p.b * r.tx + p.d * r.ty + p.ty;
        for (int i = 0; i < 4; ++i) {
            // The display keeps offsets as 16-bit whole numbers: each step's sum is floored and
            // wraps there.
            const double sum = std::floor(p.multiplier[i] * r.offset[i] + p.offset[i]);
            result.offset[i]
                = std::isfinite(sum) ? double(std::int16_t(std::uint16_t(std::int64_t(std::fmod(sum, 65536.0))))) : 0;
            result.multiplier[i] = p.multiplier[i] * r.multiplier[i];
        }
    }
    return result;
}

Value transformConstructor(NativeCall& call)
{
    ClipObject* clip = clipOf(call.arg(0));
    if (!clip) {
        call.vm.failConstruction();
        return Value();
    }
    Object* receiver = call.thisObject();
    return Value::object(call.vm.heap().make<TransformState>(receiver ? receiver->proto() : nullptr, clip));
}

Value getMatrix(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto t = timeline ? timeline->clipTransform() : std::nullopt;
    return t ? makeMatrix(call.vm, *t) : Value();
}

// Only a value with the six numbers is taken.
Value setMatrix(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto t = timeline ? timeline->clipTransform() : std::nullopt;
    Value m = call.arg(0);
    if (!t || !m.isObject())
        return Value();
    double values[6];
    const char* names[] = {"a", "b", "c", "d", "tx", "ty"};
    for (int i = 0; i < 6; ++i) {
        Value v = call.vm.getMember(m, names[i]);
        if (v.isUndefined())
            return Value();
        values[i] = call.vm.toNumber(v);
    }
    t->a = values[0];
    t->b = values[1];
    t->c = values[2];
    t->d = values[3];
    t->tx = values[4];
    t->ty = values[5];
    timeline->setClipTransform(*t);
    return Value();
}

Value getColorTransform(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto t = timeline ? timeline->clipTransform() : std::nullopt;
    return t ? makeColorTransform(call.vm, *t) : Value();
}

Value setColorTransform(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto t = timeline ? timeline->clipTransform() : std::nullopt;
    ColorTransformObject* ct = ColorTransformObject::from(call.arg(0));
    if (!t || !ct)
        return Value();
    for (int i = 0; i < 4; ++i) {
        t->multiplier[i] = ct->multiplier[i];
        t->offset[i] = ct->offset[i];
    }
    timeline->setClipTransform(*t);
    return Value();
}

Value getConcatenatedMatrix(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    return timeline ? makeMatrix(call.vm, concatenated(*timeline)) : Value();
}

// The clip's bounds on the stage in whole pixels.
Value getPixelBounds(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    if (!timeline)
        return Value();
    Value args[4] = {Value::number(0), Value::number(0), Value::number(0), Value::number(0)};
    if (auto box = timeline->bounds(nullptr)) {
        // The corners of the clip's own bounds through the matrices up to the stage.
        const ClipTransform t = concatenated(*timeline);
        double xs[4], ys[4];
        const double cx[4] = {box->xMin, box->xMax, box->xMin, box->xMax};
        const double cy[4] = {box->yMin, box->yMin, box->yMax, box->yMax};
        for (int i = 0; i < 4; ++i) {
            xs[i] = t.a * cx[i] + t.c * cy[i] + t.tx;
            ys[i] = t.b * cx[i] + t.d * cy[i] + t.ty;
        }
        const double left = std::floor(*std::min_element(xs, xs + 4));
        const double top = std::floor(*std::min_element(ys, ys + 4));
        args[0] = Value::number(left);
        args[1] = Value::number(top);
        args[2] = Value::number(std::ceil(*std::max_element(xs, xs + 4)) - left);
        args[3] = Value::number(std::ceil(*std::max_element(ys, ys + 4)) - top);
    }
    return constructBuiltin(call.vm, "Rectangle", args);
}

Value getConcatenatedColorTransform(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    return timeline ? makeColorTransform(call.vm, concatenated(*timeline)) : Value();
}

// MovieClip.transform: a new Transform of the clip each time; a Transform stored into it copies
// that clip's matrix and colour transform.
Value getClipTransform(NativeCall& call)
{
    ClipObject* clip = clipOf(call.thisValue);
    if (!clip || !clip->timeline())
        return Value();
    Value arg = Value::object(clip);
    return constructBuiltin(call.vm, "Transform", std::span<const Value>(&arg, 1));
}

Value setClipTransform(NativeCall& call)
{
    ClipObject* clip = clipOf(call.thisValue);
    auto* from = call.arg(0).isObject() ? dynamic_cast<TransformState*>(call.arg(0).asObject()) : nullptr;
    if (!clip || !clip->timeline() || !from || !from->clip || !from->clip->timeline())
        return Value();
    if (auto t = from->clip->timeline()->clipTransform())
        clip->timeline()->setClipTransform(*t);
    return Value();
}

} // namespace

void installTransformClass(Interpreter& vm, Object* global)
{
    Object* package = scriptPackage(vm, global, "flash.geom");
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(transformConstructor, proto);
    vm.setBuiltinObject("Transform", constructor);
    vm.defineValue(package, "Transform", Value::object(constructor));
    defineAccessor(vm, proto, "matrix", getMatrix, setMatrix);
    defineAccessor(vm, proto, "colorTransform", getColorTransform, setColorTransform);
    defineAccessor(vm, proto, "concatenatedMatrix", getConcatenatedMatrix);
    defineAccessor(vm, proto, "concatenatedColorTransform", getConcatenatedColorTransform);
    defineAccessor(vm, proto, "pixelBounds", getPixelBounds);
    // OnlySwf8Up: older movies do not see MovieClip.transform.
    defineAccessor(vm, vm.clipPrototype(), "transform", getClipTransform, setClipTransform, DontEnum | OnlySwf8Up);
}

} // namespace velumo::engine::avm1
