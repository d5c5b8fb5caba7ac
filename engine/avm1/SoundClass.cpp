// Sound: new Sound(owner), the volume, pan and transform of the owner's sound, attachSound,
// start, stop, position, duration and onSoundComplete.
//
// The owner argument names a clip by target path: a clip gives its own path, any other value
// its string (an object's toString() is asked once, when the Sound is made). The settings live
// on the owner, under a name scripts do not enumerate, so a clip made anew at the same path
// starts again at volume 100.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/SoundObject.h"

#include <algorithm>
#include <cmath>

namespace velumo::engine::avm1 {

namespace {

constexpr std::string_view kSettings = "$sound";

SoundObject* soundThis(NativeCall& call)
{
    Object* self = call.thisObject();
    return self ? dynamic_cast<SoundObject*>(self) : nullptr;
}

// Where the owner's settings live: the owner clip's object, or the global object for the
// movie's own sound; nullptr while the owner cannot be found.
Object* ownerHolder(Interpreter& vm, const SoundObject& sound)
{
    if (sound.global())
        return vm.global();
    ScriptTimeline* root = vm.host().level(0);
    ScriptTimeline* owner = vm.resolveTarget(sound.ownerPath(), root);
    return owner ? vm.clipObject(*owner) : nullptr;
}

// The settings object {volume, ll, lr, rr, rl}, made at 100, 100, 0, 100, 0 when missing.
Object* settings(Interpreter& vm, Object* holder)
{
    Value held = vm.getMember(Value::object(holder), kSettings);
    if (held.isObject())
        return held.asObject();
    Object* made = vm.newObject();
    Value madeValue = Value::object(made);
    vm.pinValue(madeValue);
    for (const auto& [name, value] :
        {std::pair{"volume", 100.0}, {"ll", 100.0}, {"lr", 0.0}, {"rr", 100.0}, {"rl", 0.0}})
        vm.setMember(madeValue, name, Value::number(value));
    vm.defineValue(holder, kSettings, madeValue);
    return made;
}

Object* settingsOf(NativeCall& call)
{
    SoundObject* sound = soundThis(call);
    if (!sound)
        return nullptr;
    Object* holder = ownerHolder(call.vm, *sound);
    return holder ? settings(call.vm, holder) : nullptr;
}

double numberOf(Interpreter& vm, Object* object, std::string_view name)
{
    return vm.toNumber(vm.getMember(Value::object(object), name));
}

Value soundConstructor(NativeCall& call)
{
    Interpreter& vm = call.vm;
    Value proto = call.callee ? vm.getMember(Value::object(call.callee), "prototype") : Value();
    Object* prototype = proto.isObject() ? proto.asObject() : vm.objectPrototype();
    const Value owner = call.arg(0);
    bool global = owner.isNullish();
    std::string path;
    if (!global) {
        auto* clip = owner.isObject() && owner.asObject()->kind() == ObjectKind::Clip
            ? static_cast<ClipObject*>(owner.asObject())
            : nullptr;
        if (clip && clip->timeline())
            path = vm.targetPath(*clip->timeline(), false);
        else
            path = vm.toStdString(vm.toPrimitive(owner, true));
    }
    return Value::object(vm.heap().make<SoundObject>(prototype, global, std::move(path)));
}

Value getVolume(NativeCall& call)
{
    Object* s = settingsOf(call);
    return s ? Value::number(numberOf(call.vm, s, "volume")) : Value();
}

Value setVolume(NativeCall& call)
{
    if (Object* s = settingsOf(call))
        call.vm.setMember(Value::object(s), "volume", Value::number(call.vm.toInteger(call.arg(0))));
    return Value();
}

// The pan is what the transform's levels say: the right channel's loss is a pan to the left.
Value getPan(NativeCall& call)
{
    Object* s = settingsOf(call);
    if (!s)
        return Value();
    const double ll = numberOf(call.vm, s, "ll");
    const double rr = numberOf(call.vm, s, "rr");
    return Value::number(ll >= 100 ? rr - 100 : 100 - ll);
}

Value setPan(NativeCall& call)
{
    Object* s = settingsOf(call);
    if (!s)
        return Value();
    const double pan = std::clamp(call.vm.toInteger(call.arg(0)), -100.0, 100.0);
    Value target = Value::object(s);
    call.vm.setMember(target, "ll", Value::number(pan > 0 ? 100 - pan : 100));
    call.vm.setMember(target, "rr", Value::number(pan < 0 ? 100 + pan : 100));
    call.vm.setMember(target, "lr", Value::number(0));
    call.vm.setMember(target, "rl", Value::number(0));
    return Value();
}

Value getTransform(NativeCall& call)
{
    Object* s = settingsOf(call);
    if (!s)
        return Value();
    Interpreter& vm = call.vm;
    Object* transform = vm.newObject();
    Value result = Value::object(transform);
    vm.pinValue(result);
    for (const char* name : {"ll", "lr", "rr", "rl"})
        vm.setMember(result, name, Value::number(numberOf(vm, s, name)));
    return result;
}

Value setTransform(NativeCall& call)
{
    Object* s = settingsOf(call);
    Value from = call.arg(0);
    if (!s || !from.isObject())
        return Value();
    for (const char* name : {"ll", "lr", "rr", "rl"}) {
        Value member = call.vm.getMember(from, name);
        if (!member.isUndefined())
            call.vm.setMember(Value::object(s), name, Value::number(call.vm.toNumber(member)));
    }
    return Value();
}

Value attachSound(NativeCall& call)
{
    if (SoundObject* sound = soundThis(call)) {
        // FIXME: the movie's exported sounds are not known to scripts yet, so nothing plays.
        call.vm.stub("Sound", "attachSound");
        sound->attached = call.vm.toStdString(call.arg(0));
    }
    return Value();
}

Value start(NativeCall& call)
{
    if (SoundObject* sound = soundThis(call)) {
        if (sound->attached.empty())
            return Value();
        sound->startedMs = call.vm.clockMs();
        sound->offsetMs = std::max(0.0, call.vm.toNumber(call.arg(0)) * 1000);
    }
    return Value();
}

Value stop(NativeCall& call)
{
    if (SoundObject* sound = soundThis(call))
        sound->startedMs = -1;
    return Value();
}

// A sound's length and where it is, in ms; undefined while no sound is attached.
Value getDuration(NativeCall&)
{
    return Value();
}

Value getPosition(NativeCall& call)
{
    SoundObject* sound = soundThis(call);
    if (!sound || sound->attached.empty())
        return Value();
    if (sound->startedMs < 0)
        return Value::number(0);
    return Value::number(std::floor(call.vm.clockMs() - sound->startedMs + sound->offsetMs));
}

Value loadSound(NativeCall& call)
{
    call.vm.stub("Sound", "loadSound");
    return Value();
}

} // namespace

void installSoundClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(soundConstructor, proto);
    vm.defineValue(global, "Sound", Value::object(constructor));
    vm.defineMethod(proto, "getVolume", getVolume);
    vm.defineMethod(proto, "setVolume", setVolume);
    vm.defineMethod(proto, "getPan", getPan);
    vm.defineMethod(proto, "setPan", setPan);
    vm.defineMethod(proto, "getTransform", getTransform);
    vm.defineMethod(proto, "setTransform", setTransform);
    vm.defineMethod(proto, "attachSound", attachSound);
    vm.defineMethod(proto, "start", start);
    vm.defineMethod(proto, "stop", stop);
    vm.defineMethod(proto, "getDuration", getDuration);
    vm.defineMethod(proto, "getPosition", getPosition);
    vm.defineMethod(proto, "loadSound", loadSound);
}

} // namespace velumo::engine::avm1
