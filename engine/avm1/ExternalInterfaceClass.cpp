// flash.external.ExternalInterface: the movie's side of the host's CallFunction and of calls out.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ExternalInterfaceXml.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/ScriptPackage.h"

namespace velumo::engine::avm1 {

namespace {

bool isFunction(Value value)
{
    return value.isObject() && value.asObject()->kind() == ObjectKind::Function;
}

// ExternalInterface.addCallback(name, instance, method): the host may call `name`.
Value addCallback(NativeCall& call)
{
    if (call.args.size() < 3 || !isFunction(call.arg(2)))
        return Value::boolean(false);
    call.vm.addExternalCallback(call.vm.toStdString(call.arg(0)), call.arg(1), call.arg(2));
    return Value::boolean(true);
}

// ExternalInterface.call(name, args...): the host's answer, null when nothing answers.
Value callOut(NativeCall& call)
{
    if (call.args.empty())
        return Value::null();
    std::string request
        = ExternalInterfaceXml::request(call.vm, call.vm.toStdString(call.arg(0)), call.args.subspan(1));
    std::string answer = call.vm.host().externalCall(request);
    if (answer.empty())
        return Value::null();
    return ExternalInterfaceXml::parseValue(call.vm, answer).value_or(Value::null());
}

Value available(NativeCall& call)
{
    return Value::boolean(call.vm.host().externalInterfaceAvailable());
}

} // namespace

void installExternalInterface(Interpreter& vm, Object* global)
{
    Object* external = scriptPackage(vm, global, "flash.external");
    FunctionObject* constructor = vm.newNative([](NativeCall&) { return Value(); }, vm.newObject());
    vm.defineValue(external, "ExternalInterface", Value::object(constructor));
    vm.defineMethod(constructor, "addCallback", addCallback);
    vm.defineMethod(constructor, "call", callOut);
    FunctionObject* getter = vm.newNative(available);
    Property& property = constructor->putOwn(
        vm.heap().keyOf("available"), vm.heap().intern("available"), Value(), DontEnum | DontDelete);
    property.getter = getter;
}

} // namespace velumo::engine::avm1
