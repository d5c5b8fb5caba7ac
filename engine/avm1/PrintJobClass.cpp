// PrintJob: the player has no printer to offer, so a job never starts; the page sizes read 0.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"

namespace velumo::engine::avm1 {

namespace {

Value printJobConstructor(NativeCall& call)
{
    return call.thisValue;
}

Value refused(NativeCall&)
{
    return Value::boolean(false);
}

Value nothing(NativeCall&)
{
    return Value();
}

Value zero(NativeCall&)
{
    return Value::number(0);
}

} // namespace

void installPrintJobClass(Interpreter& vm, Object* global)
{
    // Movies before SWF 7 see the class but not its methods, and its prototype is a bare
    // object (it converts to "[type Object]").
    const bool visible = vm.swfVersion() >= 7;
    Object* proto = visible ? vm.newObject() : vm.heap().make<Object>(nullptr);
    FunctionObject* constructor = vm.newNative(printJobConstructor, proto);
    vm.defineValue(global, "PrintJob", Value::object(constructor));
    if (visible) {
        vm.defineMethod(proto, "start", refused);
        vm.defineMethod(proto, "addPage", refused);
        vm.defineMethod(proto, "send", nothing);
    }
    // Read-only and enumerable, in the order the reference lists them.
    for (const char* name : {"paperHeight", "paperWidth", "pageHeight", "pageWidth", "orientation"})
        defineAccessor(vm, proto, name, zero, nullptr, 0);
}

} // namespace velumo::engine::avm1
