#include "engine/shape/ShapeDef.h"

#include "engine/shape/ShapePainter.h"

namespace velumo::engine {

ShapeDef::ShapeDef(TwipsRect bounds, TwipsRect edgeBounds, ShapeData data, bool windingFill)
    : m_bounds(bounds)
    , m_edgeBounds(edgeBounds)
    , m_styles(std::move(data.layers))
    , m_geometry(ShapeGeometry::build(m_styles, data.edges))
{
    if (windingFill) {
        for (LayerPaths& layer : m_geometry.layers) {
            for (QPainterPath& path : layer.fills)
                path.setFillRule(Qt::WindingFill);
        }
    }
    m_geometry.cutFills();
    m_drawCost += data.edges.size();
}

bool ShapeDef::chargeTo(MemoryBudget& budget)
{
    std::size_t bytes = sizeof(*this);
    for (const LayerPaths& layer : m_geometry.layers) {
        for (const QPainterPath& path : layer.fills)
            bytes += std::size_t(path.elementCount()) * sizeof(QPainterPath::Element);
        for (const FillPieces& pieces : layer.fillPieces)
            bytes += pieces.elementCount() * sizeof(QPainterPath::Element);
        for (const QPainterPath& path : layer.lines)
            bytes += std::size_t(path.elementCount()) * sizeof(QPainterPath::Element);
    }
    for (const StyleLayer& layer : m_styles)
        bytes += layer.fills.size() * sizeof(FillStyle) + layer.lines.size() * sizeof(LineStyle);
    return m_charge.reserve(budget, bytes);
}

void ShapeDef::draw(RenderContext& context, const DrawParams& params) const
{
    ShapePainter::paint(context, params, m_styles, m_geometry);
}

bool ShapeDef::hitTest(QPointF point, const DrawParams&) const
{
    if (!m_bounds.toQRectF().contains(point))
        return false;
    return ShapePainter::hitTest(point, m_styles, m_geometry);
}

QPainterPath ShapeDef::clipPath(const DrawParams&) const
{
    std::call_once(m_clipOnce, [this] { m_clip = ShapePainter::fillArea(m_geometry); });
    return m_clip;
}

} // namespace velumo::engine
