// Sound: new Sound(owner), the volume, pan and transform of the owner's sound, attachSound,
// start, stop, position, duration and onSoundComplete.
//
// The owner argument names a clip by target path: a clip gives its own path, any other value
// its string (an object's toString() is asked once, when the Sound is made). The settings live
// on the owner, under a name scripts do not enumerate, so a clip made anew at the same path
// starts again at volume 100.
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/ChargedSamples.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Mp3File.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"
#include "engine/avm1/ScriptSounds.h"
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

// The clip whose sound `this` controls: a Sound's owner, or a clip itself (a class extending
// Sound registered for a clip calls the methods on the clip). `global`: the whole movie's.
struct Owner {
    bool found = false;
    bool global = false;
    ScriptTimeline* clip = nullptr;
};

Owner ownerOf(Interpreter& vm, Object* self)
{
    if (auto* sound = self ? dynamic_cast<SoundObject*>(self) : nullptr) {
        if (sound->global())
            return {true, true, nullptr};
        ScriptTimeline* owner = vm.resolveTarget(sound->ownerPath(), vm.host().level(0));
        return {owner != nullptr, false, owner};
    }
    if (self && self->kind() == ObjectKind::Clip) {
        ScriptTimeline* clip = static_cast<ClipObject*>(self)->timeline();
        if (clip && clip->reachable())
            return {true, false, clip};
    }
    return {};
}

// Where the owner's settings live: the owner clip's object, or the global object for the
// movie's own sound; nullptr while the owner cannot be found.
Object* ownerHolder(Interpreter& vm, const Owner& owner)
{
    if (!owner.found)
        return nullptr;
    return owner.global ? vm.global() : vm.clipObject(*owner.clip);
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
    Object* holder = ownerHolder(call.vm, ownerOf(call.vm, call.thisObject()));
    return holder ? settings(call.vm, holder) : nullptr;
}

double numberOf(Interpreter& vm, Object* object, std::string_view name)
{
    return vm.toNumber(vm.getMember(Value::object(object), name));
}

void pushTransform(NativeCall& call, Object* s);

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
    if (Object* s = settingsOf(call)) {
        call.vm.setMember(Value::object(s), "volume", Value::number(call.vm.toInteger(call.arg(0))));
        pushTransform(call, s);
    }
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
    pushTransform(call, s);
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
    pushTransform(call, s);
    return Value();
}

// The owner's keys in the mixer, owner's own first; empty while the owner is not on stage.
std::vector<std::uint64_t> ownerChain(Interpreter& vm, Object* self)
{
    ScriptSounds* sounds = vm.host().scriptSounds();
    const Owner owner = ownerOf(vm, self);
    if (!sounds || !owner.found)
        return {};
    return sounds->ownerChain(owner.global ? nullptr : owner.clip);
}

AudioSink* sinkOf(Interpreter& vm)
{
    ScriptSounds* sounds = vm.host().scriptSounds();
    return sounds ? sounds->sink() : nullptr;
}

// The owner's settings go to the mixer, which applies them to every sound of the owner.
void pushTransform(NativeCall& call, Object* s)
{
    AudioSink* sink = sinkOf(call.vm);
    if (!sink || !s)
        return;
    const auto chain = ownerChain(call.vm, call.thisObject());
    if (chain.empty())
        return;
    SoundTransform transform;
    transform.volume = numberOf(call.vm, s, "volume");
    transform.ll = numberOf(call.vm, s, "ll");
    transform.lr = numberOf(call.vm, s, "lr");
    transform.rr = numberOf(call.vm, s, "rr");
    transform.rl = numberOf(call.vm, s, "rl");
    for (double* level : {&transform.volume, &transform.ll, &transform.lr, &transform.rr, &transform.rl}) {
        if (!std::isfinite(*level))
            *level = 0;
    }
    sink->setOwnerTransform(chain.front(), transform);
}

// The attached or loaded sound's length in ms; empty without one.
std::optional<double> durationMs(const SoundObject& sound)
{
    if (sound.loaded)
        return std::round(double(sound.loaded->size() / 2) * 1000 / AudioOutput::SampleRate);
    if (!sound.sound)
        return std::nullopt;
    const int rate = codedSampleRate(sound.sound->format);
    if (rate <= 0)
        return 0.0;
    return std::round(double(sound.sound->sampleCount) * 1000 / rate);
}

Value attachSound(NativeCall& call)
{
    SoundObject* sound = soundThis(call);
    ScriptSounds* sounds = call.vm.host().scriptSounds();
    if (!sound || !sounds)
        return Value();
    const std::string name = call.vm.toStdString(call.arg(0));
    const auto exported = sounds->exportedSound(name);
    // An unknown name leaves the Sound as it was.
    if (!exported)
        return Value();
    sound->attached = name;
    sound->soundId = exported->id;
    sound->sound = exported->sound;
    sound->loaded.reset();
    sound->lastPositionMs = 0;
    return Value();
}

void stopWatching(Interpreter& vm, SoundObject& sound)
{
    if (sound.watchTimer)
        vm.removeTimer(sound.watchTimer);
    sound.watchTimer = 0;
}

// Once a frame while a voice plays: its place, and onSoundComplete when it came to its end.
Value watchVoice(NativeCall& call)
{
    Value target = call.arg(0);
    auto* sound = target.isObject() ? dynamic_cast<SoundObject*>(target.asObject()) : nullptr;
    AudioSink* sink = sinkOf(call.vm);
    if (!sound || !sound->voice || !sink) {
        if (sound)
            stopWatching(call.vm, *sound);
        return Value();
    }
    if (const auto frames = sink->voicePosition(sound->voice))
        sound->lastPositionMs = std::floor(double(*frames) * 1000 / AudioOutput::SampleRate);
    const VoiceState state = sink->takeVoiceState(sound->voice);
    if (state == VoiceState::Playing)
        return Value();
    stopWatching(call.vm, *sound);
    sound->voice = 0;
    if (state == VoiceState::Completed) {
        if (const auto length = durationMs(*sound))
            sound->lastPositionMs = *length;
        Value handler = call.vm.getMember(target, "onSoundComplete");
        if (handler.isObject() && handler.asObject()->kind() == ObjectKind::Function)
            call.vm.call(handler, target, {});
    }
    return Value();
}

Value start(NativeCall& call)
{
    SoundObject* sound = soundThis(call);
    if (!sound || (!sound->sound && !sound->loaded))
        return Value();
    Interpreter& vm = call.vm;
    const double offset = call.args.size() > 0 ? vm.toNumber(call.arg(0)) : 0;
    const double loops = call.args.size() > 1 ? vm.toInteger(call.arg(1)) : 1;
    sound->startedMs = vm.clockMs();
    sound->offsetMs = std::isfinite(offset) && offset > 0 ? offset * 1000 : 0;
    sound->lastPositionMs = sound->offsetMs;
    AudioSink* sink = sinkOf(vm);
    if (!sink)
        return Value();
    OwnedSoundStart request;
    request.owners = ownerChain(vm, sound);
    if (request.owners.empty())
        return Value();
    request.offsetFrames
        = static_cast<std::uint64_t>(std::min(sound->offsetMs, 24.0 * 3600 * 1000) * AudioOutput::SampleRate / 1000);
    request.loops = static_cast<unsigned>(std::clamp(loops, 1.0, 65535.0));
    sound->voice = sound->loaded ? sink->playOwnedSamples(sound->loaded, request)
                                 : sink->playOwnedSound(sound->soundId, *sound->sound, request);
    if (!sound->voice || sound->watchTimer)
        return Value();
    Interpreter::Timer timer;
    timer.function = Value::object(vm.newNative(watchVoice));
    timer.args.push_back(Value::object(sound));
    timer.intervalMs = 1; // once every frame: timers fire at most once a step
    timer.dueMs = vm.clockMs();
    sound->watchTimer = vm.addTimer(std::move(timer));
    return Value();
}

// stop(): every sound of the owner; stop(name): the owner's sounds of that exported sound.
Value stop(NativeCall& call)
{
    SoundObject* sound = soundThis(call);
    if (!sound)
        return Value();
    Interpreter& vm = call.vm;
    sound->startedMs = -1;
    AudioSink* sink = sinkOf(vm);
    ScriptSounds* sounds = vm.host().scriptSounds();
    const auto chain = ownerChain(vm, sound);
    if (!sink || !sounds || chain.empty())
        return Value();
    std::optional<std::uint16_t> only;
    if (call.args.size() > 0 && !call.arg(0).isUndefined()) {
        const auto exported = sounds->exportedSound(vm.toStdString(call.arg(0)));
        if (!exported)
            return Value();
        only = exported->id;
    }
    if (sound->voice)
        if (const auto frames = sink->voicePosition(sound->voice))
            sound->lastPositionMs = std::floor(double(*frames) * 1000 / AudioOutput::SampleRate);
    sink->stopOwned(chain.front(), only);
    return Value();
}

// A sound's length and where it is, in ms; undefined while no sound is attached.
Value getDuration(NativeCall& call)
{
    SoundObject* sound = soundThis(call);
    if (!sound)
        return Value();
    const auto length = durationMs(*sound);
    return length ? Value::number(*length) : Value();
}

Value getPosition(NativeCall& call)
{
    SoundObject* sound = soundThis(call);
    if (!sound || (!sound->sound && !sound->loaded))
        return Value();
    AudioSink* sink = sinkOf(call.vm);
    if (sound->voice && sink) {
        if (const auto frames = sink->voicePosition(sound->voice))
            sound->lastPositionMs = std::floor(double(*frames) * 1000 / AudioOutput::SampleRate);
        return Value::number(sound->lastPositionMs);
    }
    if (!sink && sound->startedMs >= 0) {
        // Nothing plays the sound: it is where the movie's clock says, within its length.
        double at = call.vm.clockMs() - sound->startedMs + sound->offsetMs;
        if (const auto length = durationMs(*sound); length && *length > 0)
            at = std::min(at, *length);
        return Value::number(std::floor(at));
    }
    return Value::number(sound->lastPositionMs);
}

// After a loadSound: onID3 when the file had tags, then onLoad with whether it loaded.
Value announceLoad(NativeCall& call)
{
    Value target = call.arg(0);
    const bool loaded = call.vm.toBoolean(call.arg(1));
    if (!target.isObject())
        return Value();
    const auto callHandler = [&](std::string_view name, std::span<const Value> args) {
        Value handler = call.vm.getMember(target, name);
        if (handler.isObject() && handler.asObject()->kind() == ObjectKind::Function)
            call.vm.call(handler, target, args);
    };
    if (loaded && call.vm.getMember(target, "id3").isObject())
        callHandler("onID3", {});
    const Value success = Value::boolean(loaded);
    callHandler("onLoad", std::span<const Value>(&success, 1));
    return Value();
}

// loadSound(url, streaming): a local MP3 file, read and decoded at once. A streaming sound
// starts playing as it loads; either kind reports onLoad at the next frame.
Value loadSound(NativeCall& call)
{
    SoundObject* sound = soundThis(call);
    if (!sound)
        return Value();
    Interpreter& vm = call.vm;
    const std::string url = vm.toStdString(call.arg(0));
    const bool streaming = vm.toBoolean(call.arg(1));
    stopWatching(vm, *sound);
    // A new sound replaces what this Sound played.
    if (AudioSink* sink = sinkOf(vm); sink && sound->voice)
        sink->stopVoice(sound->voice);
    sound->voice = 0;
    sound->attached.clear();
    sound->sound = nullptr;
    sound->loaded.reset();
    sound->lastPositionMs = 0;
    sound->bytesTotal = -1;

    bool loaded = false;
    if (const auto bytes = vm.host().loadFile(url)) {
        const Bytes file(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
        sound->bytesTotal = double(bytes->size());
        if (auto mp3 = readMp3File(file); mp3.ok()) {
            if (auto samples = decodeMp3File(*mp3, Mixer::MaxEventFrames); samples.ok()) {
                // A sound the movie's memory has no room for does not load.
                ScriptSounds* sounds = vm.host().scriptSounds();
                sound->loaded = chargeSamples(std::move(samples).value(), sounds ? sounds->memoryBudget() : nullptr);
                loaded = sound->loaded != nullptr;
            }
            if (!mp3->tags.empty()) {
                Object* id3 = vm.newObject();
                Value id3Value = Value::object(id3);
                vm.pinValue(id3Value);
                for (const auto& [name, value] : mp3->tags)
                    vm.setMember(id3Value, name, vm.newString(value));
                vm.setMember(Value::object(sound), "id3", id3Value);
            }
        }
    }
    if (loaded && streaming)
        start(call);

    Interpreter::Timer timer;
    timer.function = Value::object(vm.newNative(announceLoad));
    timer.args = {Value::object(sound), Value::boolean(loaded)};
    timer.repeat = false;
    timer.dueMs = vm.clockMs();
    vm.addTimer(std::move(timer));
    return Value();
}

Value getBytesLoaded(NativeCall& call)
{
    SoundObject* sound = soundThis(call);
    if (!sound || sound->bytesTotal < 0)
        return Value();
    return Value::number(sound->bytesTotal);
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
    defineAccessor(vm, proto, "duration", getDuration, nullptr, DontEnum);
    defineAccessor(vm, proto, "position", getPosition, nullptr, DontEnum);
    vm.defineMethod(proto, "loadSound", loadSound);
    // A local file is loaded whole at once.
    vm.defineMethod(proto, "getBytesLoaded", getBytesLoaded);
    vm.defineMethod(proto, "getBytesTotal", getBytesLoaded);
}

} // namespace velumo::engine::avm1
