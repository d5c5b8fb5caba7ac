// Function: Function.prototype.call and apply.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

namespace {

Value functionConstructor(NativeCall& call)
{
    // Functions are made by DefineFunction; `new Function()` gives a plain object.
    return call.construct ? call.thisValue : Value::object(call.vm.newObject());
}

// A receiver of undefined or null means the global object, as in a plain call.
Value receiverFor(NativeCall& call, Value thisArg)
{
    if (thisArg.isNullish())
        return Value::object(call.vm.global());
    return thisArg;
}

Value functionCall(NativeCall& call)
{
    Value self = call.thisValue;
    if (!self.isObject() || self.asObject()->kind() != ObjectKind::Function)
        return Value();
    Value thisArg = receiverFor(call, call.arg(0));
    std::span<const Value> rest = call.args.size() > 1 ? call.args.subspan(1) : std::span<const Value>();
    return call.vm.call(self, thisArg, rest);
}

Value functionApply(NativeCall& call)
{
    Value self = call.thisValue;
    if (!self.isObject() || self.asObject()->kind() != ObjectKind::Function)
        return Value();
    Value thisArg = receiverFor(call, call.arg(0));
    std::vector<Value> args;
    Value list = call.arg(1);
    if (list.isObject()) {
        Value length = call.vm.getMember(list, call.vm.names().length);
        double n = call.vm.toNumber(length);
        std::size_t count = n > 0 ? std::size_t(std::min(n, double(call.vm.limits().maxElements))) : 0;
        if (list.asObject()->kind() == ObjectKind::Array) {
            std::vector<Value> elements = static_cast<ArrayObject*>(list.asObject())->values(call.vm);
            args.assign(elements.begin(), elements.begin() + std::ptrdiff_t(std::min(count, elements.size())));
        } else {
            for (std::size_t i = 0; i < count; ++i)
                args.push_back(call.vm.getMember(list, call.vm.toString(Value::number(double(i)))));
        }
    }
    for (Value value : args)
        call.vm.pinValue(value);
    return call.vm.call(self, thisArg, args);
}

} // namespace

void installFunctionClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.functionPrototype();
    FunctionObject* constructor = vm.newNative(functionConstructor, proto);
    vm.defineValue(global, "Function", Value::object(constructor));
    vm.defineMethod(proto, "call", functionCall);
    vm.defineMethod(proto, "apply", functionApply);
}

} // namespace velumo::engine::avm1
