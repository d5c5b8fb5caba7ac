// NetConnection: connect(null) is the local connection progressive files play through; it
// reports NetConnection.Connect.Success at once. Servers are not reached.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

namespace {

Value netConnectionConstructor(NativeCall& call)
{
    if (Object* self = call.thisObject())
        call.vm.setMember(Value::object(self), "isConnected", Value::boolean(false));
    return Value();
}

Value connect(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value();
    Interpreter& vm = call.vm;
    const bool local = call.arg(0).isNullish();
    if (!local)
        vm.stub("NetConnection", "connect to a server");
    vm.setMember(Value::object(self), "isConnected", Value::boolean(local));
    Object* info = vm.newObject();
    Value infoValue = Value::object(info);
    vm.pinValue(infoValue);
    vm.setMember(infoValue, "code", vm.str(local ? "NetConnection.Connect.Success" : "NetConnection.Connect.Failed"));
    vm.setMember(infoValue, "level", vm.str(local ? "status" : "error"));
    Value handler = vm.getMember(Value::object(self), "onStatus");
    if (handler.isObject() && handler.asObject()->kind() == ObjectKind::Function) {
        Value args[] = {infoValue};
        vm.call(handler, Value::object(self), args);
    }
    return Value::boolean(local);
}

Value closeConnection(NativeCall& call)
{
    if (Object* self = call.thisObject())
        call.vm.setMember(Value::object(self), "isConnected", Value::boolean(false));
    return Value();
}

} // namespace

void installNetConnectionClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(netConnectionConstructor, proto);
    vm.defineValue(global, "NetConnection", Value::object(constructor));
    vm.defineMethod(proto, "connect", connect);
    vm.defineMethod(proto, "close", closeConnection);
}

} // namespace velumo::engine::avm1
