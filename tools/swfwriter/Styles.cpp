#include "tools/swfwriter/Styles.h"

#include "tools/swfwriter/BitWriter.h"
#include "tools/swfwriter/Records.h"

namespace velumo::swfwriter {

namespace {

bool isGradient(FillType type)
{
    return type == FillType::LinearGradient || type == FillType::RadialGradient || type == FillType::FocalGradient;
}

bool isBitmap(FillType type)
{
    return static_cast<std::uint8_t>(type) >= 0x40;
}

void writeColor(ByteWriter& out, Rgba color, int shapeVersion)
{
    if (shapeVersion >= 3)
        out.rgba(color);
    else
        out.rgb(color);
}

std::uint8_t gradientHeader(std::uint8_t spread, std::uint8_t interpolation, std::size_t count)
{
    return static_cast<std::uint8_t>((spread & 3) << 6 | (interpolation & 3) << 4 | (count & 15));
}

void writeCount(ByteWriter& out, std::size_t count, bool extended)
{
    if (count >= 0xff && extended) {
        out.u8(0xff);
        out.u16(static_cast<std::uint16_t>(count));
    } else {
        out.u8(static_cast<std::uint8_t>(count));
    }
}

// The flag bits LINESTYLE2 and MORPHLINESTYLE2 share.
template <typename Style> void writeLineFlags(ByteWriter& out, const Style& s, bool hasFill)
{
    BitWriter bits;
    bits.ub(2, s.startCap);
    bits.ub(2, s.joinStyle);
    bits.flag(hasFill);
    bits.flag(s.noHScale);
    bits.flag(s.noVScale);
    bits.flag(s.pixelHinting);
    bits.ub(5, 0);
    bits.flag(s.noClose);
    bits.ub(2, s.endCap);
    out.bytes(bits.data());
    if (s.joinStyle == 2)
        out.fixed8(s.miterLimit);
}

} // namespace

FillStyle FillStyle::solid(Rgba color)
{
    FillStyle style;
    style.color = color;
    return style;
}

FillStyle FillStyle::linear(const Matrix& matrix, std::vector<GradientStop> stops)
{
    FillStyle style;
    style.type = FillType::LinearGradient;
    style.matrix = matrix;
    style.gradient.stops = std::move(stops);
    return style;
}

FillStyle FillStyle::radial(const Matrix& matrix, std::vector<GradientStop> stops)
{
    FillStyle style = linear(matrix, std::move(stops));
    style.type = FillType::RadialGradient;
    return style;
}

FillStyle FillStyle::focal(const Matrix& matrix, std::vector<GradientStop> stops, double focalPoint)
{
    FillStyle style = linear(matrix, std::move(stops));
    style.type = FillType::FocalGradient;
    style.gradient.focalPoint = focalPoint;
    return style;
}

FillStyle FillStyle::bitmap(std::uint16_t id, const Matrix& matrix, bool clipped, bool smoothed)
{
    FillStyle style;
    style.type = static_cast<FillType>(0x40 | (clipped ? 1 : 0) | (smoothed ? 0 : 2));
    style.bitmapId = id;
    style.matrix = matrix;
    return style;
}

Matrix gradientBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    return Matrix{width / 32768.0, 0, 0, height / 32768.0, x + width / 2, y + height / 2};
}

MorphFillStyle MorphFillStyle::solid(Rgba start, Rgba end)
{
    MorphFillStyle style;
    style.startColor = start;
    style.endColor = end;
    return style;
}

void writeFillStyle(ByteWriter& out, const FillStyle& style, int shapeVersion)
{
    out.u8(static_cast<std::uint8_t>(style.type));
    if (style.type == FillType::Solid) {
        writeColor(out, style.color, shapeVersion);
    } else if (isGradient(style.type)) {
        writeMatrix(out, style.matrix);
        const Gradient& g = style.gradient;
        out.u8(gradientHeader(g.spread, g.interpolation, g.stops.size()));
        for (const GradientStop& stop : g.stops) {
            out.u8(stop.ratio);
            writeColor(out, stop.color, shapeVersion);
        }
        if (style.type == FillType::FocalGradient)
            out.fixed8(g.focalPoint);
    } else if (isBitmap(style.type)) {
        out.u16(style.bitmapId);
        writeMatrix(out, style.matrix);
    }
}

void writeFillStyles(ByteWriter& out, const std::vector<FillStyle>& styles, int shapeVersion)
{
    writeCount(out, styles.size(), shapeVersion >= 2);
    for (const FillStyle& style : styles)
        writeFillStyle(out, style, shapeVersion);
}

void writeLineStyles(ByteWriter& out, const std::vector<LineStyle>& styles, int shapeVersion)
{
    writeCount(out, styles.size(), shapeVersion >= 2);
    for (const LineStyle& style : styles) {
        out.u16(style.width);
        if (shapeVersion < 4) {
            writeColor(out, style.color, shapeVersion);
            continue;
        }
        writeLineFlags(out, style, style.fill.has_value());
        if (style.fill)
            writeFillStyle(out, *style.fill, shapeVersion);
        else
            out.rgba(style.color);
    }
}

void writeMorphFillStyle(ByteWriter& out, const MorphFillStyle& style)
{
    out.u8(static_cast<std::uint8_t>(style.type));
    if (style.type == FillType::Solid) {
        out.rgba(style.startColor);
        out.rgba(style.endColor);
    } else if (isGradient(style.type)) {
        writeMatrix(out, style.startMatrix);
        writeMatrix(out, style.endMatrix);
        out.u8(gradientHeader(style.spread, style.interpolation, style.stops.size()));
        for (const MorphGradientStop& stop : style.stops) {
            out.u8(stop.startRatio);
            out.rgba(stop.startColor);
            out.u8(stop.endRatio);
            out.rgba(stop.endColor);
        }
        if (style.type == FillType::FocalGradient) {
            out.fixed8(style.startFocalPoint);
            out.fixed8(style.endFocalPoint);
        }
    } else if (isBitmap(style.type)) {
        out.u16(style.bitmapId);
        writeMatrix(out, style.startMatrix);
        writeMatrix(out, style.endMatrix);
    }
}

void writeMorphFillStyles(ByteWriter& out, const std::vector<MorphFillStyle>& styles)
{
    writeCount(out, styles.size(), true);
    for (const MorphFillStyle& style : styles)
        writeMorphFillStyle(out, style);
}

void writeMorphLineStyles(ByteWriter& out, const std::vector<MorphLineStyle>& styles, int morphVersion)
{
    writeCount(out, styles.size(), true);
    for (const MorphLineStyle& style : styles) {
        out.u16(style.startWidth);
        out.u16(style.endWidth);
        if (morphVersion < 2) {
            out.rgba(style.startColor);
            out.rgba(style.endColor);
            continue;
        }
        writeLineFlags(out, style, style.fill.has_value());
        if (style.fill) {
            writeMorphFillStyle(out, *style.fill);
        } else {
            out.rgba(style.startColor);
            out.rgba(style.endColor);
        }
    }
}

} // namespace velumo::swfwriter
