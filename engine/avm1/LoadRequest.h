#pragma once

#include "engine/avm1/Value.h"

#include <string_view>

namespace velumo::engine::avm1 {

class Interpreter;
class Object;
struct NativeCall;

// XML.load, LoadVars.load and their sendAndLoad: the file is read through the host (local files
// relative to the movie; network addresses are refused) and handed to `target.onData` on the
// movie's next tick, with undefined when it could not be read, so a script never waits.
// Returns false when there is no address.
bool requestLoad(Interpreter& vm, Object* target, std::string_view url);

// The methods themselves, the same for XML and LoadVars: load(url) into the object itself and
// sendAndLoad(url, target) into `target`; both clear `loaded` first.
Value loadMethod(NativeCall& call);
Value sendAndLoadMethod(NativeCall& call);

} // namespace velumo::engine::avm1
