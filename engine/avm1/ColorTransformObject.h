#pragma once

#include "engine/avm1/Object.h"

namespace velumo::engine::avm1 {

// A flash.geom.ColorTransform: four multipliers and four offsets, kept as numbers (any
// number, even out of the range a display uses).
class ColorTransformObject final : public Object {
public:
    explicit ColorTransformObject(Object* proto)
        : Object(proto)
    {
    }

    static ColorTransformObject* from(Value value)
    {
        return value.isObject() ? dynamic_cast<ColorTransformObject*>(value.asObject()) : nullptr;
    }

    // red, green, blue, alpha
    double multiplier[4] = {1, 1, 1, 1};
    double offset[4] = {0, 0, 0, 0};
};

} // namespace velumo::engine::avm1
