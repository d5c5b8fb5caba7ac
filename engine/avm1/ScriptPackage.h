#pragma once

#include "engine/avm1/FunctionObject.h"

#include <string_view>

namespace velumo::engine::avm1 {

class Interpreter;

// The package object "flash.geom" (made on first use under the global "flash"), where the
// classes of the flash packages are defined.
Object* scriptPackage(Interpreter& vm, Object* global, std::string_view dottedName);

// Shorthands for built-ins whose instances keep their state in ordinary properties.
Value memberOf(Interpreter& vm, Value object, std::string_view name);
double numberOf(Interpreter& vm, Value object, std::string_view name);
void setMemberOf(Interpreter& vm, Value object, std::string_view name, Value value);
// new C(args) of a class defined by a built-in, found through the interpreter's registry.
Value constructBuiltin(Interpreter& vm, std::string_view className, std::span<const Value> args);

} // namespace velumo::engine::avm1
