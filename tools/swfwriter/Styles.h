#pragma once

#include "tools/swfwriter/ByteWriter.h"
#include "tools/swfwriter/Types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velumo::swfwriter {

enum class FillType : std::uint8_t {
    Solid = 0x00,
    LinearGradient = 0x10,
    RadialGradient = 0x12,
    FocalGradient = 0x13,
    RepeatingBitmap = 0x40,
    ClippedBitmap = 0x41,
    RepeatingBitmapUnsmoothed = 0x42,
    ClippedBitmapUnsmoothed = 0x43,
};

struct GradientStop {
    std::uint8_t ratio = 0;
    Rgba color;
};

// GRADIENT / FOCALGRADIENT.
struct Gradient {
    std::uint8_t spread = 0; // 0 pad, 1 reflect, 2 repeat
    std::uint8_t interpolation = 0; // 0 normal RGB, 1 linear RGB
    std::vector<GradientStop> stops;
    double focalPoint = 0; // focal gradients only, -1..1
};

// FILLSTYLE.
struct FillStyle {
    FillType type = FillType::Solid;
    Rgba color; // solid
    Matrix matrix; // gradient or bitmap
    Gradient gradient;
    std::uint16_t bitmapId = 0;

    static FillStyle solid(Rgba color);
    static FillStyle linear(const Matrix& matrix, std::vector<GradientStop> stops);
    static FillStyle radial(const Matrix& matrix, std::vector<GradientStop> stops);
    static FillStyle focal(const Matrix& matrix, std::vector<GradientStop> stops, double focalPoint);
    static FillStyle bitmap(std::uint16_t id, const Matrix& matrix, bool clipped = false, bool smoothed = true);
};

// The matrix that maps the gradient square (-16384..16384 twips) onto a box in twips.
Matrix gradientBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

// LINESTYLE, or LINESTYLE2 in DefineShape4 (the cap, join, scaling and fill fields).
struct LineStyle {
    std::uint16_t width = 20;
    Rgba color;
    std::uint8_t startCap = 0; // 0 round, 1 none, 2 square
    std::uint8_t joinStyle = 0; // 0 round, 1 bevel, 2 miter
    std::uint8_t endCap = 0;
    bool noHScale = false;
    bool noVScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    double miterLimit = 3.0; // miter joins only
    std::optional<FillStyle> fill; // replaces the colour when set

    static LineStyle solid(std::uint16_t width, Rgba color) { return LineStyle{width, color}; }
};

struct MorphGradientStop {
    std::uint8_t startRatio = 0;
    Rgba startColor;
    std::uint8_t endRatio = 0;
    Rgba endColor;
};

// MORPHFILLSTYLE.
struct MorphFillStyle {
    FillType type = FillType::Solid;
    Rgba startColor, endColor;
    Matrix startMatrix, endMatrix;
    std::uint8_t spread = 0;
    std::uint8_t interpolation = 0;
    std::vector<MorphGradientStop> stops;
    double startFocalPoint = 0, endFocalPoint = 0;
    std::uint16_t bitmapId = 0;

    static MorphFillStyle solid(Rgba start, Rgba end);
};

// MORPHLINESTYLE, or MORPHLINESTYLE2 in DefineMorphShape2.
struct MorphLineStyle {
    std::uint16_t startWidth = 20, endWidth = 20;
    Rgba startColor, endColor;
    std::uint8_t startCap = 0;
    std::uint8_t joinStyle = 0;
    std::uint8_t endCap = 0;
    bool noHScale = false;
    bool noVScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    double miterLimit = 3.0;
    std::optional<MorphFillStyle> fill;
};

// Style arrays as the given DefineShape version (1-4) stores them.
void writeFillStyle(ByteWriter& out, const FillStyle& style, int shapeVersion);
void writeFillStyles(ByteWriter& out, const std::vector<FillStyle>& styles, int shapeVersion);
void writeLineStyles(ByteWriter& out, const std::vector<LineStyle>& styles, int shapeVersion);
// Morph style arrays; version 2 writes MORPHLINESTYLE2.
void writeMorphFillStyle(ByteWriter& out, const MorphFillStyle& style);
void writeMorphFillStyles(ByteWriter& out, const std::vector<MorphFillStyle>& styles);
void writeMorphLineStyles(ByteWriter& out, const std::vector<MorphLineStyle>& styles, int morphVersion);

} // namespace velumo::swfwriter
