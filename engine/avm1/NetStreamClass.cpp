// NetStream: new NetStream(connection), play, pause, seek, close, receiveAudio, receiveVideo,
// setBufferTime; the state properties live on the stream object itself.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NetStreamObject.h"

namespace velumo::engine::avm1 {

namespace {

NetStreamObject* streamThis(NativeCall& call)
{
    Object* self = call.thisObject();
    return self ? dynamic_cast<NetStreamObject*>(self) : nullptr;
}

Value netStreamConstructor(NativeCall& call)
{
    Interpreter& vm = call.vm;
    Value proto = call.callee ? vm.getMember(Value::object(call.callee), "prototype") : Value();
    auto* stream = vm.heap().make<NetStreamObject>(proto.isObject() ? proto.asObject() : vm.objectPrototype());
    return Value::object(stream);
}

Value play(NativeCall& call)
{
    if (NetStreamObject* stream = streamThis(call))
        stream->play(call.vm, call.vm.toStdString(call.arg(0)));
    return Value();
}

Value pause(NativeCall& call)
{
    if (NetStreamObject* stream = streamThis(call)) {
        std::optional<bool> paused;
        if (!call.args.empty() && !call.arg(0).isUndefined())
            paused = call.vm.toBoolean(call.arg(0));
        stream->pause(call.vm, paused);
    }
    return Value();
}

Value seek(NativeCall& call)
{
    if (NetStreamObject* stream = streamThis(call))
        stream->seek(call.vm, call.vm.toNumber(call.arg(0)));
    return Value();
}

Value close(NativeCall& call)
{
    if (NetStreamObject* stream = streamThis(call))
        stream->close(call.vm);
    return Value();
}

Value setBufferTime(NativeCall& call)
{
    if (NetStreamObject* stream = streamThis(call))
        call.vm.setMember(Value::object(stream), "bufferTime", call.arg(0));
    return Value();
}

Value receiveAudio(NativeCall& call)
{
    if (NetStreamObject* stream = streamThis(call))
        stream->setReceiveAudio(call.vm.toBoolean(call.arg(0)));
    return Value();
}

Value receiveVideo(NativeCall& call)
{
    if (NetStreamObject* stream = streamThis(call))
        stream->setReceiveVideo(call.vm.toBoolean(call.arg(0)));
    return Value();
}

} // namespace

void installNetStreamClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(netStreamConstructor, proto);
    vm.defineValue(global, "NetStream", Value::object(constructor));
    vm.defineMethod(proto, "play", play);
    vm.defineMethod(proto, "pause", pause);
    vm.defineMethod(proto, "seek", seek);
    vm.defineMethod(proto, "close", close);
    vm.defineMethod(proto, "setBufferTime", setBufferTime);
    vm.defineMethod(proto, "receiveAudio", receiveAudio);
    vm.defineMethod(proto, "receiveVideo", receiveVideo);
}

} // namespace velumo::engine::avm1
