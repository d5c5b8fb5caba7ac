#include "engine/shape/ShapeGeometry.h"

#include "engine/shape/SharedPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace velumo::engine {

namespace {

struct DirectedEdge {
    QPointF from, control, to;
    bool curved;
};

// Points are matched exactly in twips; morphed points are rounded to 1/64 twip so that a shared
// vertex interpolated twice still meets itself.
std::uint64_t pointKey(QPointF p)
{
    const auto x = std::uint32_t(std::int32_t(std::llround(p.x() * 64.0)));
    const auto y = std::uint32_t(std::int32_t(std::llround(p.y() * 64.0)));
    return (std::uint64_t(x) << 32) | y;
}

void addSegment(QPainterPath& path, const DirectedEdge& edge)
{
    if (edge.curved)
        path.quadTo(edge.control, edge.to);
    else
        path.lineTo(edge.to);
}

// Joins directed edges into contours: from each unused edge, follow an unused edge that starts
// where the last one ended (preferring the next edge in record order) until the contour closes.
QPainterPath joinContours(const std::vector<DirectedEdge>& edges)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (edges.empty())
        return path;
    std::unordered_multimap<std::uint64_t, std::size_t> byStart;
    byStart.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        byStart.emplace(pointKey(edges[i].from), i);
    std::vector<bool> used(edges.size(), false);

    for (std::size_t first = 0; first < edges.size(); ++first) {
        if (used[first])
            continue;
        const std::uint64_t startKey = pointKey(edges[first].from);
        path.moveTo(edges[first].from);
        std::size_t current = first;
        for (;;) {
            used[current] = true;
            addSegment(path, edges[current]);
            const std::uint64_t endKey = pointKey(edges[current].to);
            if (endKey == startKey)
                break;
            std::size_t next = edges.size();
            if (current + 1 < edges.size() && !used[current + 1] && pointKey(edges[current + 1].from) == endKey) {
                next = current + 1;
            } else {
                auto [begin, end] = byStart.equal_range(endKey);
                for (auto it = begin; it != end; ++it) {
                    if (!used[it->second] && (next == edges.size() || it->second < next))
                        next = it->second;
                }
            }
            if (next == edges.size())
                break; // an open contour: the fill closes it with a straight line
            current = next;
        }
        path.closeSubpath();
    }
    return path;
}

DirectedEdge forward(const ShapeEdge& edge)
{
    return DirectedEdge{edge.from, edge.control, edge.to, edge.curved};
}
DirectedEdge reversed(const ShapeEdge& edge)
{
    return DirectedEdge{edge.to, edge.control, edge.from, edge.curved};
}

} // namespace

ShapeGeometry ShapeGeometry::build(const std::vector<StyleLayer>& styles, const std::vector<ShapeEdge>& edges)
{
    ShapeGeometry geometry;
    geometry.layers.resize(styles.size());
    std::vector<std::vector<std::vector<DirectedEdge>>> fillEdges(styles.size());
    for (std::size_t i = 0; i < styles.size(); ++i) {
        fillEdges[i].resize(styles[i].fills.size());
        geometry.layers[i].lines.resize(styles[i].lines.size());
    }

    struct LineCursor {
        QPointF start, last;
        bool open = false;
    };
    std::vector<std::vector<LineCursor>> cursors(styles.size());
    for (std::size_t i = 0; i < styles.size(); ++i)
        cursors[i].resize(styles[i].lines.size());

    auto closeIfLooped = [&](std::size_t layer, std::size_t index) {
        LineCursor& cursor = cursors[layer][index];
        if (cursor.open && cursor.start == cursor.last && !styles[layer].lines[index].noClose)
            geometry.layers[layer].lines[index].closeSubpath();
        cursor.open = false;
    };

    for (const ShapeEdge& edge : edges) {
        if (edge.layer >= styles.size())
            continue;
        auto& fills = fillEdges[edge.layer];
        // An index beyond the style array is ignored, as the player does. The same fill on both
        // sides of an edge adds nothing to the area.
        if (edge.fill0 != edge.fill1) {
            if (edge.fill0 != 0 && edge.fill0 <= fills.size())
                fills[edge.fill0 - 1].push_back(reversed(edge));
            if (edge.fill1 != 0 && edge.fill1 <= fills.size())
                fills[edge.fill1 - 1].push_back(forward(edge));
        }
        if (edge.line != 0 && edge.line <= geometry.layers[edge.layer].lines.size()) {
            const std::size_t index = edge.line - 1;
            QPainterPath& path = geometry.layers[edge.layer].lines[index];
            LineCursor& cursor = cursors[edge.layer][index];
            if (!cursor.open || cursor.last != edge.from) {
                closeIfLooped(edge.layer, index);
                path.moveTo(edge.from);
                cursor.start = edge.from;
                cursor.open = true;
            }
            addSegment(path, forward(edge));
            cursor.last = edge.to;
        }
    }
    for (std::size_t layer = 0; layer < styles.size(); ++layer) {
        for (std::size_t index = 0; index < cursors[layer].size(); ++index)
            closeIfLooped(layer, index);
        geometry.layers[layer].fills.reserve(fillEdges[layer].size());
        for (const auto& list : fillEdges[layer])
            geometry.layers[layer].fills.push_back(joinContours(list));
    }
    return geometry;
}

void ShapeGeometry::cutFills()
{
    for (LayerPaths& layer : layers) {
        layer.fillPieces.clear();
        layer.fillPieces.reserve(layer.fills.size());
        for (const QPainterPath& path : layer.fills)
            layer.fillPieces.push_back(FillPieces::build(path));
    }
}

QPainterPath ShapeGeometry::buildOutline(const std::vector<ShapeEdge>& edges)
{
    std::vector<DirectedEdge> directed;
    directed.reserve(edges.size());
    for (const ShapeEdge& edge : edges) {
        if (edge.fill1 != 0 && edge.fill0 == 0)
            directed.push_back(forward(edge));
        else if (edge.fill0 != 0 && edge.fill1 == 0)
            directed.push_back(reversed(edge));
    }
    return joinContours(directed);
}

void ShapeGeometry::prepareForThreads() const
{
    for (const LayerPaths& layer : layers) {
        for (const QPainterPath& path : layer.fills)
            prepareSharedPath(path);
        for (const QPainterPath& path : layer.lines)
            prepareSharedPath(path);
        for (const FillPieces& pieces : layer.fillPieces)
            pieces.prepareForThreads();
    }
}

} // namespace velumo::engine
