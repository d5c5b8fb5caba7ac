#pragma once

namespace velumo::engine::avm1 {

class Interpreter;

// Writes every shared object the movie opened (the host calls this when the movie ends).
void flushSharedObjects(Interpreter& vm);

} // namespace velumo::engine::avm1
