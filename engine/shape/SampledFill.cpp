#include "engine/shape/SampledFill.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace velumo::engine {

namespace {

// x * a / 255 rounded, as the source-over blend of the raster engine computes it.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    const std::uint32_t t = x * a + 0x80;
    return (t + (t >> 8)) >> 8;
}

inline QRgb sourceOver(QRgb source, QRgb target)
{
    const std::uint32_t alpha = qAlpha(source);
    if (alpha == 255)
        return source;
    const std::uint32_t inverse = 255 - alpha;
    return qRgba(int(qRed(source) + byteMul(qRed(target), inverse)),
        int(qGreen(source) + byteMul(qGreen(target), inverse)), int(qBlue(source) + byteMul(qBlue(target), inverse)),
        int(alpha + byteMul(qAlpha(target), inverse)));
}

// `covered` of `samples` points: the covered share of `painted` and the rest of `target`.
inline QRgb mix(QRgb painted, QRgb target, int covered, int samples, int shift)
{
    const int rest = samples - covered;
    return qRgba((qRed(painted) * covered + qRed(target) * rest) >> shift,
        (qGreen(painted) * covered + qGreen(target) * rest) >> shift,
        (qBlue(painted) * covered + qBlue(target) * rest) >> shift,
        (qAlpha(painted) * covered + qAlpha(target) * rest) >> shift);
}

QImage* targetImage(const QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    return image->format() == QImage::Format_ARGB32_Premultiplied ? image : nullptr;
}

// A run of one colour: a few stores, then copies of what is already written, which the C
// library does with wide stores.
void fillRun(QRgb* pixels, int count, QRgb color)
{
    int filled = std::min(count, 16);
    for (int i = 0; i < filled; ++i)
        pixels[i] = color;
    while (filled < count) {
        const int chunk = std::min(filled, count - filled);
        std::memcpy(pixels + filled, pixels, std::size_t(chunk) * sizeof(QRgb));
        filled += chunk;
    }
}

// std::ceil is a library call on plain x86-64; coordinates here are far inside int range
// (clamped to the device before use).
inline int ceilToInt(double v)
{
    v = std::clamp(v, -1e9, 1e9);
    const int truncated = int(v);
    return truncated + (v > truncated ? 1 : 0);
}

struct Edge {
    double x0, y0, y1, dx, slope; // y0 < y1, x at y0, x at y1 less x0, dx per dy
    int direction;

    // x where the edge crosses row `y`. With `exact`, for points on a binary grid, the product
    // is exact and the one rounding of the division cannot move a crossing that lies exactly on
    // a point centre off it; the slope is cheaper where points are not on a grid anyway.
    double crossing(double y, bool exact) const
    {
        if (dx == 0)
            return x0;
        return exact ? x0 + (y - y0) * dx / (y1 - y0) : x0 + (y - y0) * slope;
    }
};

struct Crossing {
    double x; // at the current row of points
    Edge edge;
};

// Aliased fills put points on a 1/256 pixel grid, as fixed-point device coordinates do. It
// also makes ties (a pixel centre exactly on an edge whose ends lie on twips) exact.
constexpr double aliasedGrid = 256;

inline QPointF onAliasedGrid(QPointF p)
{
    return {std::round(p.x() * aliasedGrid) / aliasedGrid, std::round(p.y() * aliasedGrid) / aliasedGrid};
}

// The player flattens curves in device space into the fewest pieces of equal parameter steps
// whose chords stay within 1/8 pixel of the curve (any count, not only powers of two); the
// chord ends lie on the curve, so a chord cuts a little inside a convex curve and pixel centres
// between chord and curve stay unpainted.
constexpr double aliasedFlatness = 0.125;
constexpr int maxCurvePieces = 256;

void addAliasedCurve(QPolygonF& polygon, QPointF p0, QPointF c1, QPointF c2, QPointF p3)
{
    // 3/4 of the larger second difference bounds the distance of a cubic from its chord (for a
    // quadratic raised to a cubic it is the exact distance); n equal pieces divide it by n².
    const QPointF d1 = p0 - 2 * c1 + c2, d2 = c1 - 2 * c2 + p3;
    const double deviation = 0.75 * std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    const double needed = std::ceil(std::sqrt(deviation / aliasedFlatness));
    const int pieces = needed < maxCurvePieces ? std::max(1, int(needed)) : maxCurvePieces; // NaN: the most
    for (int k = 1; k <= pieces; ++k) {
        const double t = double(k) / pieces, u = 1 - t;
        polygon.append(onAliasedGrid(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3));
    }
}

// The outlines of `path` on the device, flattened: at several points per pixel as the painter
// flattens, with one point per pixel the way the player's aliased fill does.
QList<QPolygonF> devicePolygons(const QPainterPath& path, const QTransform& device, int factor)
{
    if (factor > 1)
        return path.toSubpathPolygons(device);
    QList<QPolygonF> polygons;
    QPolygonF current;
    QPointF last;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = device.map(QPointF(e.x, e.y));
        if (e.isMoveTo()) {
            if (current.size() > 1)
                polygons.append(current);
            current.clear();
            current.append(onAliasedGrid(p));
        } else if (e.isLineTo()) {
            current.append(onAliasedGrid(p));
        } else if (e.isCurveTo() && i + 2 < count) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            const QPointF to = device.map(QPointF(end.x, end.y));
            addAliasedCurve(current, last, p, device.map(QPointF(c2.x, c2.y)), to);
            i += 2;
            last = to;
            continue;
        }
        last = p;
    }
    if (current.size() > 1)
        polygons.append(current);
    return polygons;
}

struct Scratch {
    std::vector<Edge> edges;
    std::vector<int> fullRows, partial, events;
    std::vector<Crossing> crossings; // where the edges in reach cross the current row of points
};

// Counts, for each pixel, the grid points inside the path: the path is flattened on a grid
// `factor` times finer, where the sample points are the centres of whole cells, and each row of
// points is scanned for the spans the fill rule puts inside. Whole pixels inside a span are
// counted as runs, so the cost stays near that of an ordinary fill.
// `uniform` is the one colour to paint, or null for the per-pixel `colors` from `origin`.
void sampleAndBlend(QPainter& painter, const QRect& writable, const QPainterPath& path, int factor, const QRgb* uniform,
    const QImage* colors, QPoint origin)
{
    QImage* target = targetImage(painter);
    if (!target || path.isEmpty())
        return;
    const QTransform world = painter.worldTransform();
    const QRect area = world.mapRect(path.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1) & writable;
    if (area.isEmpty())
        return;
    // Scratch kept between fills: a frame makes many small ones.
    thread_local Scratch scratch;
    std::vector<Edge>& edges = scratch.edges;
    edges.clear();
    for (const QPolygonF& polygon : devicePolygons(path, world * QTransform::fromScale(factor, factor), factor)) {
        const qsizetype count = polygon.size();
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF p = polygon[i], q = polygon[(i + 1) % count];
            if (p.y() == q.y())
                continue;
            const bool down = p.y() < q.y();
            const QPointF top = down ? p : q, bottom = down ? q : p;
            edges.push_back({top.x(), top.y(), bottom.y(), bottom.x() - top.x(),
                (bottom.x() - top.x()) / (bottom.y() - top.y()), down ? 1 : -1});
        }
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
    const bool exact = factor == 1; // points on the aliased grid
    const int samples = factor * factor;
    const int factorShift = factor == 4 ? 2 : factor == 2 ? 1 : 0;
    const int shift = factor == 4 ? 4 : factor == 2 ? 2 : 0;
    const int width = area.width();
    const int sampleWidth = width * factor;
    const double sampleLeft = double(area.left()) * factor;
    std::vector<int>& fullRows = scratch.fullRows; // difference array of whole-pixel spans
    std::vector<int>& partial = scratch.partial;
    fullRows.assign(std::size_t(width) + 1, 0);
    partial.assign(std::size_t(width) + 1, 0);
    std::vector<Crossing>& crossings = scratch.crossings;
    crossings.clear();
    std::vector<int>& events = scratch.events; // pixels of a row where the count changes
    std::size_t nextEdge = 0;

    for (int y = area.top(); y <= area.bottom(); ++y) {
        events.clear();
        for (int row = 0; row < factor; ++row) {
            const double sampleY = double(y) * factor + row + 0.5;
            // The crossings stay in x order from one row of points to the next but for the few
            // edges that pass each other, so an insertion sort keeps them ordered cheaply.
            std::size_t kept = 0;
            for (Crossing& crossing : crossings) {
                if (crossing.edge.y1 <= sampleY)
                    continue; // finished above this row
                // Computed afresh rather than stepped, so a crossing exactly on a point stays there.
                crossing.x = crossing.edge.crossing(sampleY, exact);
                crossings[kept++] = crossing;
            }
            crossings.resize(kept);
            for (; nextEdge < edges.size() && edges[nextEdge].y0 <= sampleY; ++nextEdge) {
                const Edge& edge = edges[nextEdge];
                if (edge.y1 > sampleY)
                    crossings.push_back({edge.crossing(sampleY, exact), edge});
            }
            if (crossings.size() < 2)
                continue;
            for (std::size_t i = 1; i < crossings.size(); ++i) {
                const Crossing moving = crossings[i];
                std::size_t j = i;
                for (; j > 0 && crossings[j - 1].x > moving.x; --j)
                    crossings[j] = crossings[j - 1];
                crossings[j] = moving;
            }
            // Upright edges that all go on through the pixel row, with no edge starting in it,
            // cross every row of points of the pixel at the same places: one row counts for all.
            int weight = 1;
            if (row == 0) {
                const double lastY = double(y) * factor + factor - 0.5;
                bool same = nextEdge == edges.size() || edges[nextEdge].y0 > lastY;
                for (std::size_t i = 0; same && i < crossings.size(); ++i)
                    same = crossings[i].edge.dx == 0 && crossings[i].edge.y1 > lastY;
                if (same)
                    weight = factor;
            }
            int winding = 0;
            double spanStart = 0;
            for (const Crossing& crossing : crossings) {
                const double x = crossing.x;
                const int direction = crossing.edge.direction;
                const bool wasInside = evenOdd ? (winding & 1) : winding != 0;
                winding += direction;
                const bool inside = evenOdd ? (winding & 1) : winding != 0;
                if (inside == wasInside)
                    continue;
                if (inside) {
                    spanStart = x;
                    continue;
                }
                // Points i with i + 0.5 in [spanStart, x).
                const int a = std::clamp(ceilToInt(spanStart - sampleLeft - 0.5), 0, sampleWidth);
                const int b = std::clamp(ceilToInt(x - sampleLeft - 0.5), 0, sampleWidth);
                if (a >= b)
                    continue;
                const int pa = a >> factorShift, pb = b >> factorShift;
                events.push_back(pa);
                if (pa == pb) {
                    partial[pa] += weight * (b - a);
                    continue;
                }
                partial[pa] += weight * ((pa + 1) * factor - a);
                if (pb > pa + 1) {
                    fullRows[pa + 1] += weight;
                    fullRows[pb] -= weight;
                    events.push_back(pa + 1);
                }
                partial[pb] += weight * (b - pb * factor);
                events.push_back(pb);
            }
            if (weight == factor)
                break; // the other rows of points are the same
        }
        if (events.empty())
            continue;
        std::sort(events.begin(), events.end());
        events.erase(std::unique(events.begin(), events.end()), events.end());
        // Written through the painter's own buffer: scanLine() could detach a shared image.
        auto* line = const_cast<QRgb*>(reinterpret_cast<const QRgb*>(target->constScanLine(y))) + area.left();
        // Between two events every pixel has the same count: the rows of points spanning it whole.
        auto blendRun = [&](int from, int to, int covered) {
            if (covered <= 0 || from >= to)
                return;
            if (uniform) {
                if (covered >= samples && qAlpha(*uniform) == 255) {
                    fillRun(line + from, to - from, *uniform);
                    return;
                }
                for (int x = from; x < to; ++x) {
                    const QRgb over = sourceOver(*uniform, line[x]);
                    line[x] = covered >= samples ? over : mix(over, line[x], covered, samples, shift);
                }
                return;
            }
            // Per-pixel colours: only where the colour picture reaches.
            const int row = y - origin.y();
            if (row < 0 || row >= colors->height())
                return;
            const int left = area.left() - origin.x(); // colour column of line[0]
            from = std::max(from, -left);
            to = std::min(to, colors->width() - left);
            const auto* source = reinterpret_cast<const QRgb*>(colors->constScanLine(row)) + left;
            if (covered >= samples) {
                for (int x = from; x < to; ++x)
                    line[x] = qAlpha(source[x]) == 255 ? source[x] : sourceOver(source[x], line[x]);
                return;
            }
            for (int x = from; x < to; ++x)
                line[x] = mix(sourceOver(source[x], line[x]), line[x], covered, samples, shift);
        };
        int rows = 0;
        for (std::size_t k = 0; k < events.size(); ++k) {
            const int x = events[k];
            rows += fullRows[std::size_t(x)];
            const int covered = rows * factor + partial[std::size_t(x)];
            fullRows[std::size_t(x)] = 0;
            partial[std::size_t(x)] = 0;
            if (x >= width)
                break;
            blendRun(x, x + 1, covered);
            const int next = k + 1 < events.size() ? std::min(events[k + 1], width) : width;
            blendRun(x + 1, next, rows * factor);
        }
        for (int x : events) {
            fullRows[std::size_t(x)] = 0;
            partial[std::size_t(x)] = 0;
        }
    }
}

} // namespace

namespace {

// Painters with clips known not to lie on whole pixels, and how many such clips each has set.
// Only the painting thread touches its own list.
thread_local std::vector<std::pair<const QPainter*, int>> unevenClips;

bool hasUnevenClip(const QPainter& painter)
{
    for (const auto& [owner, count] : unevenClips)
        if (owner == &painter)
            return count > 0;
    return false;
}

// The rectangle `outline` forms on whole pixels, if it forms one.
std::optional<QRect> wholePixelRect(const QPolygonF& outline)
{
    const QRectF bounds = outline.boundingRect();
    const auto integral = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!integral(bounds.left()) || !integral(bounds.top()) || !integral(bounds.right()) || !integral(bounds.bottom()))
        return std::nullopt;
    for (const QPointF& p : outline) {
        const bool onSide = std::abs(p.x() - bounds.left()) < 1e-6 || std::abs(p.x() - bounds.right()) < 1e-6;
        const bool onEnd = std::abs(p.y() - bounds.top()) < 1e-6 || std::abs(p.y() - bounds.bottom()) < 1e-6;
        if (!onSide || !onEnd)
            return std::nullopt; // not a rectangle
    }
    return bounds.toRect();
}

} // namespace

bool SampledFill::isWholePixelRect(const QPainterPath& devicePath)
{
    return wholePixelRect(devicePath.toFillPolygon()).has_value();
}

void SampledFill::noteUnevenClip(const QPainter& painter, int change)
{
    for (auto it = unevenClips.begin(); it != unevenClips.end(); ++it) {
        if (it->first != &painter)
            continue;
        it->second += change;
        if (it->second <= 0)
            unevenClips.erase(it);
        return;
    }
    if (change > 0)
        unevenClips.emplace_back(&painter, change);
}

std::optional<QRect> SampledFill::writableArea(const QPainter& painter)
{
    const QImage* target = targetImage(painter);
    if (!target || painter.opacity() < 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QRect all(QPoint(0, 0), target->size());
    if (!painter.hasClipping())
        return all;
    if (hasUnevenClip(painter))
        return std::nullopt;
    // A clip on whole device pixels (a stage-sized mask, say) cuts no pixel in part, so the
    // fill can simply stop at it; any other clip is left to the painter.
    const std::optional<QRect> whole = wholePixelRect(painter.worldTransform().map(painter.clipPath()).toFillPolygon());
    if (!whole)
        return std::nullopt;
    return *whole & all;
}

bool SampledFill::fill(QPainter& painter, const QPainterPath& path, QColor color, int factor)
{
    const auto writable = writableArea(painter);
    return writable && fill(painter, *writable, path, color, factor);
}

bool SampledFill::fill(QPainter& painter, const QRect& writable, const QPainterPath& path, QColor color, int factor)
{
    if (factor != 1 && factor != 2 && factor != 4)
        return false;
    const QRgb premultiplied = qPremultiply(color.rgba());
    if (qAlpha(premultiplied) != 0)
        sampleAndBlend(painter, writable, path, factor, &premultiplied, nullptr, {});
    return true;
}

bool SampledFill::fill(QPainter& painter, const QPainterPath& path, const QImage& colors, QPoint origin, int factor)
{
    if ((factor != 1 && factor != 2 && factor != 4) || colors.isNull()
        || colors.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const auto writable = writableArea(painter);
    if (!writable)
        return false;
    sampleAndBlend(painter, *writable, path, factor, nullptr, &colors, origin);
    return true;
}

} // namespace velumo::engine
