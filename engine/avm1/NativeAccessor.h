#pragma once

#include "engine/avm1/FunctionObject.h"

#include <string_view>

namespace velumo::engine::avm1 {

class Interpreter;

// A property with a built-in getter (and setter), as addProperty makes: without a setter a
// store is ignored.
void defineAccessor(Interpreter& vm, Object* target, std::string_view name, NativeFunction getter,
    NativeFunction setter = nullptr, std::uint16_t flags = DontEnum);

} // namespace velumo::engine::avm1
