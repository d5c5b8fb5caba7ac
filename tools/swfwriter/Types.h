#pragma once

#include <cstdint>

namespace velumo::swfwriter {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// RECT in twips.
struct Rect {
    std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    static Rect pixels(int width, int height) { return Rect{0, width * 20, 0, height * 20}; }
};

// MATRIX: x' = a*x + c*y + tx, y' = b*x + d*y + ty; translation in twips.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1;
    std::int32_t tx = 0, ty = 0;
    friend bool operator==(const Matrix&, const Matrix&) = default;

    static Matrix translate(std::int32_t x, std::int32_t y) { return Matrix{1, 0, 0, 1, x, y}; }
    static Matrix scale(double sx, double sy, std::int32_t x = 0, std::int32_t y = 0)
    {
        return Matrix{sx, 0, 0, sy, x, y};
    }
};

// CXFORM / CXFORMWITHALPHA: channel' = channel * mult / 256 + add.
struct ColorTransform {
    std::int32_t multR = 256, multG = 256, multB = 256, multA = 256;
    std::int32_t addR = 0, addG = 0, addB = 0, addA = 0;
    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

} // namespace velumo::swfwriter
