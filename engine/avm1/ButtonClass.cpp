// Button: the class of named buttons' script objects.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ButtonObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/core/ButtonInstance.h"
#include "engine/core/SpriteInstance.h"

namespace velumo::engine::avm1 {

namespace {

ButtonObject* buttonOf(NativeCall& call)
{
    ButtonObject* self = ButtonObject::from(call.thisValue);
    return self && self->button() ? self : nullptr;
}

// A button shows as its target path, as a clip does.
Value buttonToString(NativeCall& call)
{
    ButtonObject* self = buttonOf(call);
    return self ? call.vm.newString(self->path(call.vm, false)) : call.vm.str("[object Object]");
}

Value getDepth(NativeCall& call)
{
    ButtonObject* self = buttonOf(call);
    return self ? Value::number(self->button()->depth() - SpriteInstance::ScriptDepthBase) : Value();
}

Value buttonConstructor(NativeCall& call)
{
    return call.thisValue;
}

} // namespace

void installButtonClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject(vm.objectPrototype());
    FunctionObject* constructor = vm.newNative(buttonConstructor, proto);
    vm.defineValue(global, "Button", Value::object(constructor));
    vm.defineMethod(proto, "toString", buttonToString);
    vm.defineMethod(proto, "getDepth", getDepth);
    // A button answers the mouse and shows the hand over it until a script says otherwise.
    vm.defineValue(proto, "enabled", Value::boolean(true));
    vm.defineValue(proto, "useHandCursor", Value::boolean(true));
}

} // namespace velumo::engine::avm1
