#pragma once

#include "engine/avm1/Value.h"
#include "engine/swf/Filters.h"

#include <optional>

namespace velumo::engine::avm1 {

class Interpreter;

// The filter a flash.filters object describes, as the renderer draws it; nullopt for a value
// that is not a filter or one the renderer has no drawing for.
std::optional<Filter> nativeFilter(Interpreter& vm, Value filter);
// A copy of a filter object (its arrays copied too); undefined for a value that is not one.
Value cloneFilter(Interpreter& vm, Value filter);

} // namespace velumo::engine::avm1
