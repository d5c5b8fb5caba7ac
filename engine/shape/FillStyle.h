#pragma once

#include "engine/swf/SwfTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velumo::engine {

class BitmapDef;

// GRADRECORD: a colour at a ratio 0..255 along the gradient.
struct GradientStop {
    std::uint8_t ratio = 0;
    Rgba color;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// GRADIENT / FOCALGRADIENT.
struct Gradient {
    enum class Spread : std::uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };
    enum class Interpolation : std::uint8_t { Normal = 0, LinearRgb = 1 };
    Spread spread = Spread::Pad;
    Interpolation interpolation = Interpolation::Normal;
    std::vector<GradientStop> stops;
    double focalPoint = 0; // -1..1 along the x axis of the gradient square; radial focal only
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

// FILLSTYLE.
struct FillStyle {
    enum class Type : std::uint8_t {
        Solid = 0x00,
        LinearGradient = 0x10,
        RadialGradient = 0x12,
        FocalGradient = 0x13,
        RepeatingBitmap = 0x40,
        ClippedBitmap = 0x41,
        RepeatingBitmapHard = 0x42, // not smoothed
        ClippedBitmapHard = 0x43, // not smoothed
    };
    Type type = Type::Solid;
    Rgba color;
    // Gradients: maps the gradient square (-16384..16384 twips) to shape twips. Bitmaps: maps
    // bitmap pixels to shape twips.
    Matrix matrix;
    Gradient gradient;
    std::uint16_t bitmapId = 0;
    // A script's bitmap (beginBitmapFill), painted instead of the character `bitmapId` names.
    std::shared_ptr<const BitmapDef> bitmap;

    bool isGradient() const
    {
        return type == Type::LinearGradient || type == Type::RadialGradient || type == Type::FocalGradient;
    }
    bool isBitmap() const { return std::uint8_t(type) >= 0x40; }
    bool isClippedBitmap() const { return type == Type::ClippedBitmap || type == Type::ClippedBitmapHard; }
    bool isSmoothedBitmap() const { return type == Type::RepeatingBitmap || type == Type::ClippedBitmap; }
};

// LINESTYLE / LINESTYLE2.
struct LineStyle {
    enum class Cap : std::uint8_t { Round = 0, None = 1, Square = 2 };
    enum class Join : std::uint8_t { Round = 0, Bevel = 1, Miter = 2 };
    std::uint16_t width = 20; // twips; 0 draws a hairline
    Rgba color;
    Cap startCap = Cap::Round;
    Cap endCap = Cap::Round;
    Join join = Join::Round;
    double miterLimit = 3; // factor of the half width
    bool noHScale = false;
    bool noVScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    bool hasFill = false;
    FillStyle fill; // when hasFill
};

} // namespace velumo::engine
