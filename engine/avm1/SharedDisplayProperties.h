#pragma once

#include "engine/avm1/ScaleRotationCache.h"
#include "engine/avm1/ScriptTimeline.h"

namespace velumo::engine {
struct DisplayProperties;
}

namespace velumo::engine::avm1 {

// Sets a property movie clips and text fields set alike (_x, _y, _xscale, _yscale, _rotation,
// _alpha, _visible) from a finite value; false for any other, which each sets its own way.
bool writeSharedProperty(DisplayProperties& p, ScaleRotationCache& scaleRotation, ClipProperty property, double value);

} // namespace velumo::engine::avm1
