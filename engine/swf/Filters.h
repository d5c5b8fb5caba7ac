#pragma once

#include "engine/swf/SwfTypes.h"

#include <array>
#include <vector>

namespace velumo::engine {

// One entry of a FILTERLIST. Gradient glows, gradient bevels and convolutions are read so the
// list stays in step, and drawn as nothing.
struct Filter {
    enum class Type { DropShadow, Blur, Glow, Bevel, GradientGlow, Convolution, ColorMatrix, GradientBevel };
    Type type = Type::Blur;
    Rgba color; // shadow or glow colour; a bevel's shadow colour
    Rgba highlight; // a bevel's highlight colour
    double blurX = 0, blurY = 0; // in stage pixels
    double angle = 0; // radians
    double distance = 0; // stage pixels
    double strength = 1;
    bool inner = false;
    bool knockout = false;
    bool compositeSource = true; // draw the object itself too
    int passes = 1;
    std::array<float, 20> matrix{}; // COLORMATRIXFILTER, row by row
};

// FILTERLIST at the start of `data`.
Result<std::vector<Filter>> parseFilterList(Bytes data, std::int64_t offset);

} // namespace velumo::engine
