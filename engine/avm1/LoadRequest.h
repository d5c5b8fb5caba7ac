#pragma once

#include <string_view>

namespace velumo::engine::avm1 {

class Interpreter;
class Object;

// XML.load, LoadVars.load and their sendAndLoad: the file is read through the host (local files
// relative to the movie; network addresses are refused) and handed to `target.onData` on the
// movie's next tick, with undefined when it could not be read, so a script never waits.
// Returns false when there is no address.
bool requestLoad(Interpreter& vm, Object* target, std::string_view url);

} // namespace velumo::engine::avm1
