#include "engine/shape/MorphStyles.h"

#include <cmath>

namespace velumo::engine {

namespace {

Result<std::size_t> readCount(ByteReader& reader)
{
    VELUMO_TRY_ASSIGN(const std::uint8_t count, reader.u8());
    if (count == 0xFF) {
        VELUMO_TRY_ASSIGN(const std::uint16_t wide, reader.u16());
        return std::size_t(wide);
    }
    return std::size_t(count);
}

// MORPHGRADIENT: spread and interpolation share the count byte as in GRADIENT.
Status readMorphGradient(ByteReader& reader, Gradient& start, Gradient& end)
{
    VELUMO_TRY_ASSIGN(const std::uint8_t head, reader.u8());
    const unsigned spread = head >> 6;
    start.spread = end.spread = spread <= 2 ? Gradient::Spread(spread) : Gradient::Spread::Pad;
    start.interpolation = end.interpolation
        = ((head >> 4) & 3) == 1 ? Gradient::Interpolation::LinearRgb : Gradient::Interpolation::Normal;
    const unsigned count = head & 0x0F;
    for (unsigned i = 0; i < count; ++i) {
        GradientStop a, b;
        VELUMO_TRY_ASSIGN(a.ratio, reader.u8());
        VELUMO_TRY_ASSIGN(a.color, readRgba(reader));
        VELUMO_TRY_ASSIGN(b.ratio, reader.u8());
        VELUMO_TRY_ASSIGN(b.color, readRgba(reader));
        start.stops.push_back(a);
        end.stops.push_back(b);
    }
    return {};
}

Status readMorphFill(ByteReader& reader, FillStyle& start, FillStyle& end)
{
    VELUMO_TRY_ASSIGN(const std::uint8_t type, reader.u8());
    switch (type) {
    case 0x00: {
        VELUMO_TRY_ASSIGN(start.color, readRgba(reader));
        VELUMO_TRY_ASSIGN(end.color, readRgba(reader));
        break;
    }
    case 0x10:
    case 0x12:
    case 0x13: {
        VELUMO_TRY_ASSIGN(start.matrix, readMatrix(reader));
        VELUMO_TRY_ASSIGN(end.matrix, readMatrix(reader));
        VELUMO_TRY(readMorphGradient(reader, start.gradient, end.gradient));
        if (type == 0x13) {
            VELUMO_TRY_ASSIGN(const std::int16_t a, reader.s16());
            VELUMO_TRY_ASSIGN(const std::int16_t b, reader.s16());
            start.gradient.focalPoint = std::clamp(a / 256.0, -1.0, 1.0);
            end.gradient.focalPoint = std::clamp(b / 256.0, -1.0, 1.0);
        }
        break;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43: {
        VELUMO_TRY_ASSIGN(start.bitmapId, reader.u16());
        end.bitmapId = start.bitmapId;
        VELUMO_TRY_ASSIGN(start.matrix, readMatrix(reader));
        VELUMO_TRY_ASSIGN(end.matrix, readMatrix(reader));
        break;
    }
    default:
        return reader.error(ErrorKind::Corrupt, "unknown morph fill style type " + std::to_string(type));
    }
    start.type = end.type = FillStyle::Type(type);
    return {};
}

Status readMorphLine(ByteReader& reader, int version, LineStyle& start, LineStyle& end)
{
    VELUMO_TRY_ASSIGN(start.width, reader.u16());
    VELUMO_TRY_ASSIGN(end.width, reader.u16());
    if (version >= 2) {
        VELUMO_TRY_ASSIGN(const std::uint8_t first, reader.u8());
        VELUMO_TRY_ASSIGN(const std::uint8_t second, reader.u8());
        auto cap = [](unsigned value) { return value <= 2 ? LineStyle::Cap(value) : LineStyle::Cap::Round; };
        start.startCap = cap(first >> 6);
        const unsigned join = (first >> 4) & 3;
        start.join = join <= 2 ? LineStyle::Join(join) : LineStyle::Join::Round;
        start.hasFill = (first & 0x08) != 0;
        start.noHScale = (first & 0x04) != 0;
        start.noVScale = (first & 0x02) != 0;
        start.pixelHinting = (first & 0x01) != 0;
        start.noClose = (second & 0x04) != 0;
        start.endCap = cap(second & 3);
        if (start.join == LineStyle::Join::Miter) {
            VELUMO_TRY_ASSIGN(const std::uint16_t miter, reader.u16());
            start.miterLimit = miter / 256.0;
        }
        const std::uint16_t endWidth = end.width;
        end = start;
        end.width = endWidth;
        if (start.hasFill) {
            VELUMO_TRY(readMorphFill(reader, start.fill, end.fill));
            return {};
        }
    }
    VELUMO_TRY_ASSIGN(start.color, readRgba(reader));
    VELUMO_TRY_ASSIGN(end.color, readRgba(reader));
    return {};
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

std::uint8_t mix8(std::uint8_t a, std::uint8_t b, double t)
{
    return std::uint8_t(std::clamp<long>(std::lround(mix(a, b, t)), 0, 255));
}

Rgba mixColor(Rgba a, Rgba b, double t)
{
    return Rgba{mix8(a.r, b.r, t), mix8(a.g, b.g, t), mix8(a.b, b.b, t), mix8(a.a, b.a, t)};
}

Matrix mixMatrix(const Matrix& a, const Matrix& b, double t)
{
    return Matrix{
        mix(a.a, b.a, t), mix(a.b, b.b, t), mix(a.c, b.c, t), mix(a.d, b.d, t), mix(a.tx, b.tx, t), mix(a.ty, b.ty, t)};
}

FillStyle mixFill(const FillStyle& a, const FillStyle& b, double t)
{
    FillStyle out = a;
    out.color = mixColor(a.color, b.color, t);
    out.matrix = mixMatrix(a.matrix, b.matrix, t);
    out.gradient.focalPoint = mix(a.gradient.focalPoint, b.gradient.focalPoint, t);
    for (std::size_t i = 0; i < out.gradient.stops.size() && i < b.gradient.stops.size(); ++i) {
        out.gradient.stops[i].ratio = mix8(a.gradient.stops[i].ratio, b.gradient.stops[i].ratio, t);
        out.gradient.stops[i].color = mixColor(a.gradient.stops[i].color, b.gradient.stops[i].color, t);
    }
    return out;
}

QPointF mixPoint(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

} // namespace

Result<MorphStylePair> readMorphStyles(ByteReader& reader, int version)
{
    MorphStylePair styles;
    VELUMO_TRY_ASSIGN(const std::size_t fillCount, readCount(reader));
    if (fillCount > reader.remaining())
        return reader.error(ErrorKind::NeedMoreData, "morph fill styles run past the end");
    styles.startFills.resize(fillCount);
    styles.endFills.resize(fillCount);
    for (std::size_t i = 0; i < fillCount; ++i)
        VELUMO_TRY(readMorphFill(reader, styles.startFills[i], styles.endFills[i]));
    VELUMO_TRY_ASSIGN(const std::size_t lineCount, readCount(reader));
    if (lineCount > reader.remaining())
        return reader.error(ErrorKind::NeedMoreData, "morph line styles run past the end");
    styles.startLines.resize(lineCount);
    styles.endLines.resize(lineCount);
    for (std::size_t i = 0; i < lineCount; ++i)
        VELUMO_TRY(readMorphLine(reader, version, styles.startLines[i], styles.endLines[i]));
    return styles;
}

StyleLayer interpolateStyles(const MorphStylePair& styles, double t)
{
    StyleLayer layer;
    layer.fills.reserve(styles.startFills.size());
    for (std::size_t i = 0; i < styles.startFills.size(); ++i)
        layer.fills.push_back(mixFill(styles.startFills[i], styles.endFills[i], t));
    layer.lines.reserve(styles.startLines.size());
    for (std::size_t i = 0; i < styles.startLines.size(); ++i) {
        const LineStyle& a = styles.startLines[i];
        const LineStyle& b = styles.endLines[i];
        LineStyle line = a;
        line.width = std::uint16_t(std::clamp<long>(std::lround(mix(a.width, b.width, t)), 0, 65535));
        line.color = mixColor(a.color, b.color, t);
        if (a.hasFill)
            line.fill = mixFill(a.fill, b.fill, t);
        layer.lines.push_back(line);
    }
    return layer;
}

std::vector<ShapeEdge> interpolateEdges(
    const std::vector<ShapeEdge>& start, const std::vector<ShapeEdge>& end, double t)
{
    std::vector<ShapeEdge> edges;
    edges.reserve(start.size());
    for (std::size_t i = 0; i < start.size(); ++i) {
        // An end shape with fewer edges keeps the rest of the start shape as it is.
        const ShapeEdge& a = start[i];
        const ShapeEdge& b = i < end.size() ? end[i] : start[i];
        ShapeEdge edge = a;
        edge.curved = a.curved || b.curved;
        const QPointF controlA = a.curved ? a.control : (a.from + a.to) / 2;
        const QPointF controlB = b.curved ? b.control : (b.from + b.to) / 2;
        edge.from = mixPoint(a.from, b.from, t);
        edge.to = mixPoint(a.to, b.to, t);
        edge.control = mixPoint(controlA, controlB, t);
        edges.push_back(edge);
    }
    return edges;
}

} // namespace velumo::engine
