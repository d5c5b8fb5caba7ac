#include "engine/shape/ShapePainter.h"

#include "engine/shape/GradientCache.h"
#include "engine/shape/GradientRaster.h"
#include "engine/shape/SampledFill.h"
#include "engine/shape/VisiblePath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>

namespace velumo::engine {

namespace {

// The gradient square spans -16384..16384 twips before the gradient matrix.
constexpr double GradientHalf = 16384.0;

constexpr double AliasedNudge = VisiblePath::AliasedNudge;

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

QColor mixLinear(const QColor& a, const QColor& b, double t)
{
    auto channel = [t](double x, double y) {
        return std::clamp(fromLinear(toLinear(x) + (toLinear(y) - toLinear(x)) * t), 0.0, 1.0);
    };
    return QColor::fromRgbF(float(channel(a.redF(), b.redF())), float(channel(a.greenF(), b.greenF())),
        float(channel(a.blueF(), b.blueF())), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

void setStops(QGradient& gradient, const Gradient& source, const ColorTransform& transform)
{
    // As in the player's ramp, a stop at or before the previous one's ratio moves one entry
    // after it, and stops pushed beyond the last entry are dropped.
    const auto& all = source.stops;
    QGradientStops stops;
    double lastPosition = -1;
    int lastRatio = -1;
    QColor lastColor;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int ratio = std::max<int>(all[i].ratio, lastRatio + 1);
        if (ratio > 255)
            break;
        const double position = ratio / 255.0;
        lastRatio = ratio;
        const QColor color = transform.apply(all[i].color).toQColor();
        if (source.interpolation == Gradient::Interpolation::LinearRgb && !stops.isEmpty()) {
            // QGradient blends in sRGB; intermediate stops computed in linear light make the
            // blend close to the player's.
            constexpr int Steps = 8;
            for (int k = 1; k < Steps; ++k) {
                const double t = double(k) / Steps;
                stops.append({lastPosition + (position - lastPosition) * t, mixLinear(lastColor, color, t)});
            }
        }
        stops.append({position, color});
        lastPosition = position;
        lastColor = color;
    }
    gradient.setStops(stops);
    switch (source.spread) {
    case Gradient::Spread::Pad:
        gradient.setSpread(QGradient::PadSpread);
        break;
    case Gradient::Spread::Reflect:
        gradient.setSpread(QGradient::ReflectSpread);
        break;
    case Gradient::Spread::Repeat:
        gradient.setSpread(QGradient::RepeatSpread);
        break;
    }
}

Qt::PenCapStyle capStyle(LineStyle::Cap cap)
{
    switch (cap) {
    case LineStyle::Cap::None:
        return Qt::FlatCap;
    case LineStyle::Cap::Square:
        return Qt::SquareCap;
    case LineStyle::Cap::Round:
        break;
    }
    return Qt::RoundCap;
}

double deviceScale(const QTransform& transform)
{
    return std::sqrt(std::abs(transform.determinant()));
}

void paintBitmapFill(QPainter& painter, const RenderContext& context, const QPainterPath& path, const FillStyle& style,
    const ColorTransform& transform)
{
    const auto* bitmap
        = style.bitmap ? style.bitmap.get() : dynamic_cast<const BitmapDef*>(context.lookup.character(style.bitmapId));
    const QImage* decoded = bitmap ? bitmap->image() : nullptr;
    if (!decoded || decoded->isNull())
        return; // a missing bitmap leaves the area empty
    // A copy of the handle: making the fill copies may let the budget take the decoded pixels.
    const QImage source = *decoded;
    const BitmapFillCache& fills = bitmap->fills();
    const QTransform matrix = style.matrix.toQTransform();
    painter.setRenderHint(
        QPainter::SmoothPixmapTransform, context.quality == Quality::High && style.isSmoothedBitmap());
    if (!style.isClippedBitmap()) {
        // Without room for a tinted copy the bitmap is drawn untinted.
        const QImage image = fills.transformed(source, transform);
        QBrush brush(image.isNull() ? source : image);
        brush.setTransform(matrix);
        painter.fillPath(path, brush);
        return;
    }
    // A clipped fill spreads the bitmap's edge pixels over the rest of the area: the image is
    // padded with its edges and clipped there. Without room for the padded copy the bitmap
    // alone is drawn, clipped to its own area.
    bool invertible = false;
    (void)matrix.inverted(&invertible);
    if (!invertible)
        return;
    const QImage padded = fills.padded(source, transform);
    const int pad = padded.isNull() ? 0 : BitmapFillCache::EdgePad;
    const QImage image = padded.isNull() ? source : padded;
    QBrush brush(image);
    brush.setTransform(QTransform::fromTranslate(-pad, -pad) * matrix);
    const QPolygonF area
        = matrix.map(QPolygonF(QRectF(-pad, -pad, source.width() + 2.0 * pad, source.height() + 2.0 * pad)));
    painter.save();
    if (!matrix.isRotating()) {
        painter.setClipRect(area.boundingRect(), Qt::IntersectClip);
    } else {
        QPainterPath clip;
        clip.addPolygon(area);
        painter.setClipPath(clip, Qt::IntersectClip);
    }
    painter.fillPath(path, brush);
    painter.restore();
}

// Gradients are computed per device pixel and filled as an untransformed texture, so every
// pixel gets exactly the ramp colour at its centre. `devicePath` is in device pixels; `world`
// maps own coordinates there.
void fillGradientDevicePath(QPainter& painter, GradientCache* cache, const QPainterPath& devicePath,
    const FillStyle& style, const ColorTransform& transform, const QTransform& world, int gridSize = 1)
{
    QRect area = devicePath.controlPointRect().toAlignedRect();
    if (const QPaintDevice* device = painter.device())
        area &= QRect(0, 0, device->width(), device->height());
    const QRect unclipped = area;
    if (painter.hasClipping())
        area &= painter.worldTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
    if (area.isEmpty())
        return;
    // Painted aliased only at Low quality, and that is when the player blends ramp entries.
    const auto sampling = painter.testRenderHint(QPainter::Antialiasing) ? GradientRaster::Sampling::Nearest
                                                                         : GradientRaster::Sampling::Blended;
    const QTransform gradientToDevice = style.matrix.toQTransform() * world;
    const QImage image = cache ? cache->render(style, transform, gradientToDevice, area, sampling, unclipped)
                               : GradientRaster::render(style, transform, gradientToDevice, area, sampling);
    if (image.isNull())
        return;
    painter.save();
    painter.resetTransform();
    if (!SampledFill::fill(painter, devicePath, image, area.topLeft(), gridSize)) {
        QBrush brush(image);
        brush.setTransform(QTransform::fromTranslate(area.left(), area.top()));
        painter.fillPath(devicePath, brush);
    }
    painter.restore();
}

void paintGradientFill(QPainter& painter, GradientCache* cache, const QPainterPath& path, const FillStyle& style,
    const ColorTransform& transform, int sampling)
{
    const QTransform world = painter.worldTransform();
    fillGradientDevicePath(painter, cache, world.map(path), style, transform, world, sampling);
}

// The player's aliased line covers the pixels whose centres lie in the line's width, a centre
// on the left or top side inside and one on the right or bottom side outside: the rule of the
// aliased sampled fill, which fills the line's outline. Where the painter's state rules that
// out, Qt fills it; Qt covers the right and bottom centres instead (a line of odd pixel width
// on whole pixels has centres on both sides), so the outline is moved up and left by less than
// a twip first. Hairlines and strokes thinner than a pixel are outlined one device pixel wide
// (see pen()): a band one pixel across holds exactly one pixel centre at every step along it,
// so such a line keeps every pixel it runs through, at any position within the pixels.
void paintAliasedLine(QPainter& painter, GradientCache* cache, const QPainterPath& path, const QPen& pen,
    const LineStyle& style, const ColorTransform& transform)
{
    const QTransform world = painter.worldTransform();
    QPainterPathStroker stroker;
    stroker.setWidth(pen.widthF());
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    stroker.setCurveThreshold(0.01);
    // A cosmetic width is in device pixels, any other in own coordinates.
    const QPainterPath exact
        = pen.isCosmetic() ? stroker.createStroke(world.map(path)) : world.map(stroker.createStroke(path));
    const bool sampled = SampledFill::writableArea(painter).has_value();
    const QPainterPath outline = sampled ? exact : QTransform::fromTranslate(-AliasedNudge, -AliasedNudge).map(exact);
    if (style.hasFill && style.fill.isGradient() && !style.fill.gradient.stops.empty()) {
        fillGradientDevicePath(painter, cache, outline, style.fill, transform, world);
        return;
    }
    if (sampled && pen.brush().style() == Qt::SolidPattern) {
        painter.save();
        painter.resetTransform();
        const bool filled = SampledFill::fill(painter, outline, pen.brush().color(), 1);
        painter.restore();
        if (filled)
            return;
    }
    QBrush brush = pen.brush();
    brush.setTransform(brush.transform() * world);
    painter.save();
    painter.resetTransform();
    painter.fillPath(outline, brush);
    painter.restore();
}

// The cap at one end of an open line: `tip` is the end point, `from` a point before it on the
// line (giving the direction), `halfWidth` in own coordinates.
void addCap(QPainterPath& caps, LineStyle::Cap cap, QPointF tip, QPointF from, double halfWidth)
{
    if (cap == LineStyle::Cap::None)
        return;
    if (cap == LineStyle::Cap::Round) {
        caps.addEllipse(tip, halfWidth, halfWidth);
        return;
    }
    QPointF direction = tip - from;
    const double length = std::hypot(direction.x(), direction.y());
    direction = length > 0 ? direction / length : QPointF(1, 0);
    const QPointF normal(-direction.y(), direction.x());
    const QPointF a = tip + normal * halfWidth, b = tip - normal * halfWidth;
    const QPointF out = direction * halfWidth;
    caps.moveTo(a);
    caps.lineTo(a + out);
    caps.lineTo(b + out);
    caps.lineTo(b);
    caps.closeSubpath();
}

// Caps for both ends of every open subpath, for lines whose start and end caps differ (the
// stroke itself is drawn with flat caps).
QPainterPath lineCaps(const QPainterPath& path, const LineStyle& style, double halfWidth)
{
    QPainterPath caps;
    caps.setFillRule(Qt::WindingFill);
    const int count = path.elementCount();
    int start = 0;
    while (start < count) {
        int end = start + 1;
        while (end < count && !path.elementAt(end).isMoveTo())
            ++end;
        const int last = end - 1;
        if (last > start) {
            const QPointF first = path.elementAt(start), second = path.elementAt(start + 1);
            const QPointF final = path.elementAt(last), beforeFinal = path.elementAt(last - 1);
            if (first != final) { // closed subpaths have no caps
                addCap(caps, style.startCap, first, second, halfWidth);
                addCap(caps, style.endCap, final, beforeFinal, halfWidth);
            }
        }
        start = end;
    }
    return caps;
}

} // namespace

std::optional<QBrush> ShapePainter::colorBrush(const FillStyle& style, const ColorTransform& transform)
{
    switch (style.type) {
    case FillStyle::Type::Solid:
        return QBrush(transform.apply(style.color).toQColor());
    case FillStyle::Type::LinearGradient: {
        if (style.gradient.stops.empty())
            return std::nullopt;
        QLinearGradient gradient(-GradientHalf, 0, GradientHalf, 0);
        setStops(gradient, style.gradient, transform);
        QBrush brush(gradient);
        brush.setTransform(style.matrix.toQTransform());
        return brush;
    }
    case FillStyle::Type::RadialGradient:
    case FillStyle::Type::FocalGradient: {
        if (style.gradient.stops.empty())
            return std::nullopt;
        const double focal = style.type == FillStyle::Type::FocalGradient ? style.gradient.focalPoint : 0.0;
        // Qt keeps the focal point strictly inside the circle.
        QRadialGradient gradient(
            QPointF(0, 0), GradientHalf, QPointF(std::clamp(focal, -0.998, 0.998) * GradientHalf, 0));
        setStops(gradient, style.gradient, transform);
        QBrush brush(gradient);
        brush.setTransform(style.matrix.toQTransform());
        return brush;
    }
    default:
        return std::nullopt;
    }
}

QPen ShapePainter::pen(const LineStyle& style, const ColorTransform& transform, const QTransform& deviceTransform)
{
    QPen pen;
    if (style.hasFill) {
        if (auto brush = colorBrush(style.fill, transform))
            pen.setBrush(*brush);
        else
            pen.setColor(
                transform
                    .apply(style.fill.gradient.stops.empty() ? style.color : style.fill.gradient.stops.front().color)
                    .toQColor());
    } else {
        pen.setColor(transform.apply(style.color).toQColor());
    }
    pen.setCapStyle(capStyle(style.startCap));
    switch (style.join) {
    case LineStyle::Join::Round:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    case LineStyle::Join::Bevel:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case LineStyle::Join::Miter:
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(std::max(1.0, style.miterLimit));
        break;
    }
    const double scale = deviceScale(deviceTransform);
    const bool noScale = style.noHScale || style.noVScale;
    const double devicePixels = noScale ? style.width / TwipsPerPixel : style.width * scale;
    if (style.width == 0 || devicePixels < 1.0) {
        // A hairline: one device pixel whatever the scale.
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    } else if (noScale) {
        pen.setCosmetic(true);
        pen.setWidthF(devicePixels);
    } else {
        pen.setWidthF(style.width);
    }
    return pen;
}

void ShapePainter::paint(RenderContext& context, const DrawParams& params, const std::vector<StyleLayer>& styles,
    const ShapeGeometry& geometry)
{
    QPainter& painter = context.painter;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, context.quality != Quality::Low);
    painter.setPen(Qt::NoPen);
    // Fills are sampled on the reference player's grid: one point per pixel, aliased, at Low.
    const int sampling = context.quality == Quality::High ? 4 : context.quality == Quality::Medium ? 2 : 1;
    // The painter's clip and mode stay as they are for the whole shape.
    const std::optional<QRect> writable = SampledFill::writableArea(painter);
    const std::size_t layerCount = std::min(styles.size(), geometry.layers.size());
    for (std::size_t layer = 0; layer < layerCount; ++layer) {
        const StyleLayer& style = styles[layer];
        const LayerPaths& paths = geometry.layers[layer];
        for (std::size_t i = 0; i < paths.fills.size() && i < style.fills.size(); ++i) {
            if (paths.fills[i].isEmpty())
                continue;
            const FillStyle& fill = style.fills[i];
            if (writable && fill.type == FillStyle::Type::Solid) {
                const QColor color = params.colorTransform.apply(fill.color).toQColor();
                // Pieces apart by a pixel sample exactly as the whole path, with shorter rows.
                const bool cut = i < paths.fillPieces.size()
                    && !VisiblePath::isHuge(painter, paths.fills[i].controlPointRect())
                    && paths.fillPieces[i].visit(painter.worldTransform(), [&](const QPainterPath& piece) {
                           SampledFill::fill(painter, *writable, piece, color, sampling);
                       });
                if (!cut)
                    SampledFill::fill(
                        painter, *writable, VisiblePath::forFill(painter, paths.fills[i]), color, sampling);
                continue;
            }
            if (fill.type == FillStyle::Type::Solid && i < paths.fillPieces.size() && !paths.fillPieces[i].isEmpty()
                && !VisiblePath::isHuge(painter, paths.fills[i].controlPointRect())) {
                // Filled piece by piece where the path was cut, the same pixels faster.
                if (auto brush = colorBrush(fill, params.colorTransform);
                    brush && paths.fillPieces[i].fill(painter, *brush))
                    continue;
            }
            const QPainterPath path = VisiblePath::forFill(painter, paths.fills[i]);
            if (fill.isBitmap()) {
                paintBitmapFill(painter, context, path, fill, params.colorTransform);
            } else if (fill.isGradient()) {
                paintGradientFill(painter, context.gradients, path, fill, params.colorTransform, sampling);
            } else if (auto brush = colorBrush(fill, params.colorTransform)) {
                painter.fillPath(path, *brush);
            }
        }
        for (std::size_t i = 0; i < paths.lines.size() && i < style.lines.size(); ++i) {
            const QPainterPath& path = paths.lines[i];
            if (path.isEmpty())
                continue;
            const QPen linePen = pen(style.lines[i], params.colorTransform, painter.worldTransform());
            if (context.quality == Quality::Low && style.lines[i].startCap == style.lines[i].endCap
                && !VisiblePath::isHuge(painter, path.controlPointRect())) {
                paintAliasedLine(painter, context.gradients, path, linePen, style.lines[i], params.colorTransform);
                continue;
            }
            if (!VisiblePath::isHuge(painter, path.controlPointRect())) {
                const LineStyle& line = style.lines[i];
                if (line.startCap == line.endCap) {
                    painter.strokePath(path, linePen);
                    continue;
                }
                QPen flat = linePen;
                flat.setCapStyle(Qt::FlatCap);
                painter.strokePath(path, flat);
                const double width = linePen.isCosmetic() ? linePen.widthF() / deviceScale(painter.worldTransform())
                                                          : linePen.widthF();
                painter.fillPath(lineCaps(path, line, width / 2), linePen.brush());
                continue;
            }
            // Outline the stroke in own coordinates, then cut it to what shows.
            QPainterPathStroker stroker;
            stroker.setWidth(
                linePen.isCosmetic() ? linePen.widthF() / deviceScale(painter.worldTransform()) : linePen.widthF());
            stroker.setCapStyle(linePen.capStyle());
            stroker.setJoinStyle(linePen.joinStyle());
            stroker.setMiterLimit(linePen.miterLimit());
            painter.fillPath(VisiblePath::forFill(painter, stroker.createStroke(path)), linePen.brush());
        }
    }
    painter.restore();
}

bool ShapePainter::hitTest(QPointF point, const std::vector<StyleLayer>& styles, const ShapeGeometry& geometry)
{
    for (std::size_t layer = 0; layer < geometry.layers.size(); ++layer) {
        const LayerPaths& paths = geometry.layers[layer];
        for (const QPainterPath& path : paths.fills) {
            if (!path.isEmpty() && path.contains(point))
                return true;
        }
        for (std::size_t i = 0; i < paths.lines.size(); ++i) {
            const QPainterPath& path = paths.lines[i];
            if (path.isEmpty() || layer >= styles.size() || i >= styles[layer].lines.size())
                continue;
            // Expand by the stroke (a hairline counts as one pixel) before the exact test.
            const double width = std::max<double>(styles[layer].lines[i].width, TwipsPerPixel);
            if (!path.controlPointRect().adjusted(-width, -width, width, width).contains(point))
                continue;
            QPainterPathStroker stroker;
            stroker.setWidth(width);
            stroker.setCapStyle(Qt::RoundCap);
            stroker.setJoinStyle(Qt::RoundJoin);
            if (stroker.createStroke(path).contains(point))
                return true;
        }
    }
    return false;
}

QPainterPath ShapePainter::fillArea(const ShapeGeometry& geometry)
{
    QPainterPath area;
    bool first = true;
    for (const LayerPaths& paths : geometry.layers) {
        for (const QPainterPath& path : paths.fills) {
            if (path.isEmpty())
                continue;
            if (first) {
                area = path;
                first = false;
            } else {
                area = area.united(path);
            }
        }
    }
    return area;
}

} // namespace velumo::engine
