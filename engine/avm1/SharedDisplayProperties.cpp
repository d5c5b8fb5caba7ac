#include "engine/avm1/SharedDisplayProperties.h"

#include "engine/core/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velumo::engine::avm1 {

std::optional<double> readSharedProperty(
    const DisplayProperties& p, const ScaleRotationCache& scaleRotation, ClipProperty property)
{
    constexpr double Twips = 20.0;
    const Matrix& m = p.matrix;
    switch (property) {
    case ClipProperty::X:
        return m.tx / Twips;
    case ClipProperty::Y:
        return m.ty / Twips;
    case ClipProperty::XScale:
        return scaleRotation.read(m).xScale;
    case ClipProperty::YScale:
        return scaleRotation.read(m).yScale;
    case ClipProperty::Rotation:
        return scaleRotation.read(m).rotation;
    case ClipProperty::Alpha:
        return p.colorTransform.multA * 100.0 / 256.0;
    case ClipProperty::Visible:
        return p.visible ? 1 : 0;
    default:
        return std::nullopt;
    }
}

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
