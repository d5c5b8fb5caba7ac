#pragma once

#include "engine/avm1/Value.h"

namespace velumo::engine::avm1 {

class Interpreter;

// _soundbuftime: the seconds of stream sound to buffer before it plays, one setting for the
// whole player (5 unless a script sets it), read and written through any clip. Local movies
// have all their sound at once, so it changes nothing that is heard.
Value soundBufferTime(Interpreter& vm);
void setSoundBufferTime(Interpreter& vm, Value value);

} // namespace velumo::engine::avm1
