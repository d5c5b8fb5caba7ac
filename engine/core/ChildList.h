#pragma once

#include "engine/core/DisplayList.h"

namespace velumo::engine {

class DisplayObject;

// The display list inside a sprite or a button; null for any other instance.
const DisplayList* childrenOf(const DisplayObject& object);

} // namespace velumo::engine
