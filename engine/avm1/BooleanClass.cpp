// Boolean: the constructor and Boolean.prototype.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/PrimitiveObject.h"

namespace velumo::engine::avm1 {

namespace {

Value booleanConstructor(NativeCall& call)
{
    Value value = Value::boolean(!call.args.empty() && call.vm.toBoolean(call.arg(0)));
    // Boolean() called without an argument converts nothing and gives undefined.
    if (!call.construct)
        return call.args.empty() ? Value() : value;
    if (Object* self = call.thisObject())
        return Value::object(call.vm.heap().make<PrimitiveObject>(self->proto(), ObjectKind::Boolean, value));
    return value;
}

bool thisBoolean(NativeCall& call)
{
    Value self = call.thisValue;
    if (self.isObject() && self.asObject()->kind() == ObjectKind::Boolean)
        return self.asObject()->primitiveValue().asBoolean();
    return call.vm.toBoolean(self);
}

Value booleanToString(NativeCall& call)
{
    return Value::string(thisBoolean(call) ? call.vm.names().trueText : call.vm.names().falseText);
}

Value booleanValueOf(NativeCall& call)
{
    return Value::boolean(thisBoolean(call));
}

} // namespace

void installBooleanClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.booleanPrototype();
    FunctionObject* constructor = vm.newNative(booleanConstructor, proto);
    vm.defineValue(global, "Boolean", Value::object(constructor));
    vm.defineMethod(proto, "toString", booleanToString);
    vm.defineMethod(proto, "valueOf", booleanValueOf);
}

} // namespace velumo::engine::avm1
