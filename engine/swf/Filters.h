#pragma once

#include "engine/swf/SwfTypes.h"

#include <array>
#include <vector>

namespace velumo::engine {

// One entry of a FILTERLIST.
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
    bool onTop = false; // a bevel drawn both inside and outside
    int passes = 1;
    std::array<float, 20> matrix{}; // COLORMATRIXFILTER, row by row
    // Gradient glows and bevels: the colour ramp's stops, ratios 0..255 ascending.
    std::vector<Rgba> gradientColors;
    std::vector<std::uint8_t> gradientRatios;
    // CONVOLUTIONFILTER: matrixX columns by matrixY rows, row by row.
    int matrixX = 0, matrixY = 0;
    std::vector<float> convolution;
    float divisor = 1, bias = 0;
    bool clamp = true; // edge pixels repeat beyond the object; otherwise `color` fills there
    bool preserveAlpha = true;
};

// FILTERLIST at the start of `data`.
Result<std::vector<Filter>> parseFilterList(Bytes data, std::int64_t offset);

} // namespace velumo::engine
