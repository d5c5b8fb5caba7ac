#pragma once

#include "engine/avm1/ScaleRotationCache.h"
#include "engine/avm1/ScriptTimeline.h"

#include <optional>

namespace velumo::engine {
struct DisplayProperties;
}

namespace velumo::engine::avm1 {

// Sets a property movie clips and text fields set alike (_x, _y, _xscale, _yscale, _rotation,
// _alpha, _visible) from a finite value; false for any other, which each sets its own way.
bool writeSharedProperty(DisplayProperties& p, ScaleRotationCache& scaleRotation, ClipProperty property, double value);

// Reads one of those properties; nullopt for any other.
std::optional<double> readSharedProperty(
    const DisplayProperties& p, const ScaleRotationCache& scaleRotation, ClipProperty property);

} // namespace velumo::engine::avm1
