#include "engine/shape/BuiltShape.h"

#include "engine/shape/ShapePainter.h"
#include "engine/shape/SharedPath.h"

namespace velumo::engine {

BuiltShape::BuiltShape(ShapeData data, bool windingFill)
    : m_styles(std::move(data.layers))
    , m_geometry(ShapeGeometry::build(m_styles, data.edges))
{
    if (windingFill) {
        for (LayerPaths& layer : m_geometry.layers) {
            for (QPainterPath& path : layer.fills)
                path.setFillRule(Qt::WindingFill);
        }
    }
    m_geometry.cutFills();
    m_geometry.prepareForThreads();

    m_bytes = sizeof(*this);
    for (const LayerPaths& layer : m_geometry.layers) {
        for (const QPainterPath& path : layer.fills)
            m_bytes += std::size_t(path.elementCount()) * sizeof(QPainterPath::Element);
        for (const FillPieces& pieces : layer.fillPieces)
            m_bytes += pieces.elementCount() * sizeof(QPainterPath::Element);
        for (const QPainterPath& path : layer.lines)
            m_bytes += std::size_t(path.elementCount()) * sizeof(QPainterPath::Element);
    }
    for (const StyleLayer& layer : m_styles)
        m_bytes += layer.fills.size() * sizeof(FillStyle) + layer.lines.size() * sizeof(LineStyle);
}

const QPainterPath& BuiltShape::clip() const
{
    std::call_once(m_clipOnce, [this] {
        m_clip = ShapePainter::fillArea(m_geometry);
        prepareSharedPath(m_clip);
    });
    return m_clip;
}

} // namespace velumo::engine
