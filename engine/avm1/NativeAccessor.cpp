#include "engine/avm1/NativeAccessor.h"

#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

void defineAccessor(Interpreter& vm, Object* target, std::string_view name, NativeFunction getter,
    NativeFunction setter, std::uint16_t flags)
{
    const StringCell* spelled = vm.heap().pinned(name);
    Property& property = target->putOwn(vm.heap().keyOf(spelled), spelled, Value(), flags);
    property.getter = vm.newNative(getter);
    property.setter = setter ? vm.newNative(setter) : nullptr;
}

} // namespace velumo::engine::avm1
