#include "engine/avm1/LoadRequest.h"

#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

namespace {

// The timer's function: (target, text or undefined).
Value deliver(NativeCall& call)
{
    Value target = call.arg(0);
    if (!target.isObject())
        return Value();
    Value text = call.arg(1);
    if (text.isString()) {
        double size = double(text.asString()->size());
        call.vm.setMember(target, "_bytesLoaded", Value::number(size));
        call.vm.setMember(target, "_bytesTotal", Value::number(size));
    }
    Value onData = call.vm.getMember(target, "onData");
    call.vm.call(onData, target, std::span<const Value>(&text, 1));
    return Value();
}

} // namespace

bool requestLoad(Interpreter& vm, Object* target, std::string_view url)
{
    if (!target || url.empty())
        return false;
    std::optional<std::string> text = vm.host().loadFile(url);
    Interpreter::Timer timer;
    timer.function = Value::object(vm.newNative(deliver));
    timer.args = {Value::object(target), text ? vm.newString(std::move(*text)) : Value()};
    timer.intervalMs = 0;
    timer.repeat = false;
    vm.addTimer(std::move(timer));
    return true;
}

Value loadMethod(NativeCall& call)
{
    Object* target = call.thisObject();
    if (!target || call.args.empty())
        return Value::boolean(false);
    call.vm.setMember(call.thisValue, "loaded", Value::boolean(false));
    return Value::boolean(requestLoad(call.vm, target, call.vm.toString(call.arg(0))->view()));
}

Value sendAndLoadMethod(NativeCall& call)
{
    Value target = call.arg(1);
    if (!target.isObject() || call.args.empty())
        return Value::boolean(false);
    call.vm.setMember(target, "loaded", Value::boolean(false));
    return Value::boolean(requestLoad(call.vm, target.asObject(), call.vm.toString(call.arg(0))->view()));
}

} // namespace velumo::engine::avm1
