// AsBroadcaster: listeners kept in the object's own `_listeners` array, so the graph the
// collector walks holds them.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

namespace {

ArrayObject* listenersOf(NativeCall& call)
{
    Value list = call.vm.getMember(call.thisValue, call.vm.names().listeners);
    if (list.isObject() && list.asObject()->kind() == ObjectKind::Array)
        return static_cast<ArrayObject*>(list.asObject());
    return nullptr;
}

Value addListener(NativeCall& call)
{
    ArrayObject* listeners = listenersOf(call);
    if (!listeners)
        return Value::boolean(false);
    Value listener = call.arg(0);
    auto& elements = listeners->elements();
    for (Value existing : elements) {
        if (call.vm.strictEquals(existing, listener))
            return Value::boolean(true);
    }
    elements.push_back(listener);
    return Value::boolean(true);
}

Value removeListener(NativeCall& call)
{
    ArrayObject* listeners = listenersOf(call);
    if (!listeners)
        return Value::boolean(false);
    auto& elements = listeners->elements();
    for (auto it = elements.begin(); it != elements.end(); ++it) {
        if (call.vm.strictEquals(*it, call.arg(0))) {
            elements.erase(it);
            return Value::boolean(true);
        }
    }
    return Value::boolean(false);
}

Value broadcastMessage(NativeCall& call)
{
    ArrayObject* listeners = listenersOf(call);
    if (!listeners || call.args.empty())
        return Value();
    const StringCell* name = call.vm.toString(call.arg(0));
    std::vector<Value> copy = listeners->values(call.vm);
    for (Value listener : copy)
        call.vm.pinValue(listener);
    std::span<const Value> args = call.args.subspan(1);
    for (Value listener : copy) {
        Value method = call.vm.getMember(listener, name);
        call.vm.call(method, listener, args);
        if (call.vm.throwing())
            break;
    }
    return Value::boolean(!copy.empty());
}

Value initialize(NativeCall& call)
{
    Value target = call.arg(0);
    if (!target.isObject())
        return Value();
    Object* object = target.asObject();
    Value self = call.thisValue;
    for (const char* method : {"addListener", "removeListener", "broadcastMessage"}) {
        Value function = call.vm.getMember(self, method);
        call.vm.defineValue(object, method, function, DontEnum);
    }
    call.vm.defineValue(object, "_listeners", Value::object(call.vm.newArray()), DontEnum);
    return Value();
}

Value broadcasterConstructor(NativeCall& call)
{
    return call.thisValue;
}

} // namespace

void installBroadcaster(Interpreter& vm, Object* global)
{
    FunctionObject* constructor = vm.newNative(broadcasterConstructor, vm.newObject());
    vm.defineValue(global, "AsBroadcaster", Value::object(constructor));
    vm.defineMethod(constructor, "initialize", initialize);
    vm.defineMethod(constructor, "addListener", addListener);
    vm.defineMethod(constructor, "removeListener", removeListener);
    vm.defineMethod(constructor, "broadcastMessage", broadcastMessage);
}

} // namespace velumo::engine::avm1
