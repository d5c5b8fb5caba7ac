#include "engine/avm1/ScriptPackage.h"

#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

Object* scriptPackage(Interpreter& vm, Object* global, std::string_view dottedName)
{
    Object* current = global;
    while (!dottedName.empty()) {
        std::size_t dot = dottedName.find('.');
        std::string_view part = dottedName.substr(0, dot);
        dottedName = dot == std::string_view::npos ? std::string_view() : dottedName.substr(dot + 1);
        Value existing = vm.getMember(Value::object(current), part);
        if (existing.isObject()) {
            current = existing.asObject();
            continue;
        }
        Object* made = vm.newObject();
        vm.defineValue(current, part, Value::object(made));
        current = made;
    }
    return current;
}

Value memberOf(Interpreter& vm, Value object, std::string_view name)
{
    return vm.getMember(object, name);
}

double numberOf(Interpreter& vm, Value object, std::string_view name)
{
    return vm.toNumber(vm.getMember(object, name));
}

void setMemberOf(Interpreter& vm, Value object, std::string_view name, Value value)
{
    vm.setMember(object, name, value);
}

Value constructBuiltin(Interpreter& vm, std::string_view className, std::span<const Value> args)
{
    Object* constructor = vm.builtinObject(className);
    if (!constructor)
        return Value();
    return vm.construct(Value::object(constructor), args);
}

} // namespace velumo::engine::avm1
