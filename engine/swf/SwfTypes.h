#pragma once

#include "common/ByteReader.h"
#include "flashfile/BitReader.h"

#include <QColor>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cstdint>

namespace velumo::engine {

// Coordinates inside the engine are twips (1/20 pixel) unless a name says otherwise.
constexpr double TwipsPerPixel = 20.0;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    QColor toQColor() const { return QColor(r, g, b, a); }
};

// RECT, in twips.
struct TwipsRect {
    std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
    QRectF toQRectF() const { return QRectF(xMin, yMin, double(xMax) - xMin, double(yMax) - yMin); }
};

// MATRIX: x' = a*x + c*y + tx, y' = b*x + d*y + ty (a = ScaleX, b = RotateSkew0,
// c = RotateSkew1, d = ScaleY; translation in twips).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1;
    double tx = 0, ty = 0;
    friend bool operator==(const Matrix&, const Matrix&) = default;

    QTransform toQTransform() const { return QTransform(a, b, c, d, tx, ty); }
    // this applied after `inner`: (outer * inner)(p) = outer(inner(p)).
    Matrix operator*(const Matrix& inner) const
    {
        return Matrix{a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
};

// CXFORM / CXFORMWITHALPHA: channel' = clamp(channel * mult / 256 + add).
struct ColorTransform {
    std::int32_t multR = 256, multG = 256, multB = 256, multA = 256;
    std::int32_t addR = 0, addG = 0, addB = 0, addA = 0;
    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;

    bool isIdentity() const { return *this == ColorTransform{}; }

    // Each channel times its 8.8 multiplier, rounded to the nearest, plus its offset.
    Rgba apply(Rgba c) const
    {
        auto channel = [](int value, int mult, int add) {
            return std::uint8_t(std::clamp((value * mult + 128) / 256 + add, 0, 255));
        };
        return Rgba{
            channel(c.r, multR, addR), channel(c.g, multG, addG), channel(c.b, multB, addB), channel(c.a, multA, addA)};
    }

    // this applied after `inner`. Deep trees of large factors are held to a range where every
    // channel is already saturated, so neither this nor apply() can overflow.
    ColorTransform operator*(const ColorTransform& inner) const
    {
        const auto mult = [](std::int64_t outer, std::int64_t in) { return held(outer * in / 256); };
        const auto add = [](std::int64_t outerAdd, std::int64_t innerAdd, std::int64_t outerMult) {
            return held(outerAdd + innerAdd * outerMult / 256);
        };
        return ColorTransform{mult(multR, inner.multR), mult(multG, inner.multG), mult(multB, inner.multB),
            mult(multA, inner.multA), add(addR, inner.addR, multR), add(addG, inner.addG, multG),
            add(addB, inner.addB, multB), add(addA, inner.addA, multA)};
    }

    static std::int32_t held(std::int64_t value)
    {
        constexpr std::int64_t Bound = 1 << 22; // 255 * Bound still fits an int
        return std::int32_t(std::clamp(value, -Bound, Bound));
    }
};

Result<TwipsRect> readRect(ByteReader& reader);
Result<TwipsRect> readRect(BitReader& bits);
Result<Matrix> readMatrix(ByteReader& reader);
Result<Matrix> readMatrix(BitReader& bits);
// CXFORM (withAlpha false) or CXFORMWITHALPHA.
Result<ColorTransform> readColorTransform(ByteReader& reader, bool withAlpha);
Result<Rgba> readRgb(ByteReader& reader);
Result<Rgba> readRgba(ByteReader& reader);
Result<Rgba> readArgb(ByteReader& reader);

} // namespace velumo::engine
