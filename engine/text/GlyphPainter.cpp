#include "engine/text/GlyphPainter.h"

#include "engine/shape/FillPieces.h"
#include "engine/shape/SampledFill.h"
#include "engine/shape/VisiblePath.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velumo::engine {

namespace {

// Well below a twip at any zoom that matters, and below Qt's own sample precision.
constexpr double DeviceTolerance = 1.0 / 64;
constexpr int MaxSegments = 256;

double length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

} // namespace

Rgba GlyphPainter::fieldColor(Rgba color)
{
    auto channel = [](std::uint8_t c) { return std::uint8_t(255 * (c * 256 / 255) / 256); };
    return Rgba{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

QPainterPath GlyphPainter::flattened(const QPainterPath& path, const QTransform& transform, double tolerance)
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF point = transform.map(QPointF(e.x, e.y));
        if (e.isMoveTo()) {
            out.moveTo(point);
        } else if (e.isLineTo() || i + 2 >= count) {
            out.lineTo(point);
        } else {
            // A cubic: the current point, this control point, the next control point, the end.
            const QPointF p0 = out.currentPosition();
            const QPointF c1 = point;
            const QPointF c2 = transform.map(QPointF(path.elementAt(i + 1).x, path.elementAt(i + 1).y));
            const QPointF p3 = transform.map(QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y));
            i += 2;
            // Uniform steps keep within tolerance when 3/4 of the larger second difference,
            // shrunk by the square of the step count, stays below it.
            const double bend = std::max(length(p0 - 2 * c1 + c2), length(c1 - 2 * c2 + p3));
            const int segments = std::clamp(int(std::ceil(std::sqrt(0.75 * bend / tolerance))), 1, MaxSegments);
            for (int k = 1; k < segments; ++k) {
                const double t = double(k) / segments, u = 1 - t;
                out.lineTo(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3);
            }
            out.lineTo(p3);
        }
    }
    return out;
}

GlyphPainter::GlyphPainter(QPainter& painter, Quality quality)
    : m_painter(painter)
    , m_quality(quality)
    , m_sampling(quality == Quality::High  ? 4
              : quality == Quality::Medium ? 2
                                           : 1)
{
    if (m_sampling > 1)
        m_writable = SampledFill::writableArea(painter);
}

void GlyphPainter::clipTo(const QRectF& rect)
{
    m_painter.setClipRect(rect, Qt::IntersectClip);
    if (!m_writable)
        return;
    const QTransform world = m_painter.worldTransform();
    if (world.type() > QTransform::TxScale) {
        m_writable.reset(); // a turned rectangle cuts pixels in part
        return;
    }
    // Without rotation the raster engine clips to whole pixels, between the corners rounded.
    const QPoint a = world.map(rect.topLeft()).toPoint();
    const QPoint b = world.map(rect.bottomRight()).toPoint();
    if (a.x() == b.x() || a.y() == b.y()) {
        m_writable = QRect();
        return;
    }
    *m_writable &= QRect::span(a, b).adjusted(0, 0, -1, -1);
}

void GlyphPainter::fill(const QPainterPath& path, const FillPieces& pieces, const QColor& color) const
{
    if (m_quality == Quality::Low) {
        fillAliased(path, color);
        return;
    }
    QPainter& painter = m_painter;
    const bool huge = VisiblePath::isHuge(painter, path.controlPointRect());
    if (m_writable) {
        // Pieces a pixel apart sample exactly as the whole run, with shorter rows.
        const bool cut = !huge && pieces.visit(painter.worldTransform(), [&](const QPainterPath& piece) {
            SampledFill::fill(painter, *m_writable, piece, color, m_sampling);
        });
        if (!cut)
            SampledFill::fill(painter, *m_writable, VisiblePath::forFill(painter, path), color, m_sampling);
        return;
    }
    if (!huge && pieces.fill(painter, QBrush(color)))
        return;
    painter.fillPath(VisiblePath::forFill(painter, path), color);
}

void GlyphPainter::fillAliased(const QPainterPath& path, const QColor& color) const
{
    QPainter& painter = m_painter;
    const QTransform world = painter.worldTransform();
    if (VisiblePath::isHuge(painter, path.controlPointRect())) {
        painter.fillPath(VisiblePath::forFill(painter, path), color);
        return;
    }
    const QPainterPath device = flattened(path, world, DeviceTolerance);
    painter.save();
    painter.resetTransform();
    painter.fillPath(device, color);
    painter.restore();
}

} // namespace velumo::engine
