#include "engine/avm1/SharedDisplayProperties.h"

#include "engine/core/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velumo::engine::avm1 {

bool writeSharedProperty(DisplayProperties& p, ScaleRotationCache& scaleRotation, ClipProperty property, double value)
{
    constexpr double Twips = 20.0;
    Matrix& m = p.matrix;
    ClipScaleRotation values = scaleRotation.read(m);
    // What the matrix or colour transform holds is then the script's, not the timeline's.
    if (property == ClipProperty::X || property == ClipProperty::Y || property == ClipProperty::XScale
        || property == ClipProperty::YScale || property == ClipProperty::Rotation || property == ClipProperty::Alpha)
        p.transformedByScript = true;
    switch (property) {
    case ClipProperty::X:
        m.tx = std::round(value * Twips);
        return true;
    case ClipProperty::Y:
        m.ty = std::round(value * Twips);
        return true;
    case ClipProperty::XScale:
        values.xScale = value;
        scaleRotation.write(m, values);
        return true;
    case ClipProperty::YScale:
        values.yScale = value;
        scaleRotation.write(m, values);
        return true;
    case ClipProperty::Rotation:
        values.rotation = ClipScaleRotation::normalizedRotation(value);
        scaleRotation.write(m, values);
        return true;
    case ClipProperty::Alpha:
        p.colorTransform.multA = std::int32_t(std::clamp(value * 256.0 / 100.0, -32768.0, 32767.0));
        return true;
    case ClipProperty::Visible:
        p.visible = value != 0;
        return true;
    default:
        return false;
    }
}

} // namespace velumo::engine::avm1
