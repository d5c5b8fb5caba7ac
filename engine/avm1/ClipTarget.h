#pragma once

#include "engine/avm1/Value.h"

namespace velumo::engine::avm1 {

class Interpreter;
class ScriptTimeline;

// The timeline a Color or Transform speaks of: a clip, or a target path as text; nullptr when
// it names none (or the clip is gone).
ScriptTimeline* clipTarget(Interpreter& vm, Value target);

} // namespace velumo::engine::avm1
