#include "engine/avm1/ClipScaleRotation.h"

#include <cmath>
#include <numbers>

namespace velumo::engine::avm1 {

ClipScaleRotation ClipScaleRotation::fromMatrix(const Matrix& m)
{
    ClipScaleRotation out;
    out.xScale = std::hypot(m.a, m.b) * 100;
    out.yScale = std::hypot(m.c, m.d) * 100;
    out.rotation = std::atan2(m.b, m.a) * 180 / std::numbers::pi;
    return out;
}

double ClipScaleRotation::normalizedRotation(double degrees)
{
    double r = std::fmod(degrees, 360.0);
    if (r > 180)
        r -= 360;
    else if (r < -180)
        r += 360;
    return r;
}

Matrix ClipScaleRotation::applyTo(const Matrix& m) const
{
    const double radians = rotation * std::numbers::pi / 180;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    Matrix out = m;
    out.a = cosine * xScale / 100;
    out.b = sine * xScale / 100;
    out.c = -sine * yScale / 100;
    out.d = cosine * yScale / 100;
    return out;
}

} // namespace velumo::engine::avm1
