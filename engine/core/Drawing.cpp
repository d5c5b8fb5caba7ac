#include "engine/core/Drawing.h"

#include "engine/character/Limits.h"
#include "engine/shape/ShapeDef.h"

#include <cmath>
#include <limits>

namespace velumo::engine {

namespace {

// Edges are charged in steps, so the budget is not asked at every one.
constexpr std::size_t ChargeStep = 64 * 1024;

} // namespace

Drawing::Drawing(const Drawing& other)
{
    *this = other;
}

Drawing& Drawing::operator=(const Drawing& other)
{
    if (this == &other)
        return *this;
    release();
    m_data = other.m_data;
    m_pen = other.m_pen;
    m_fillStart = other.m_fillStart;
    m_fill = other.m_fill;
    m_line = other.m_line;
    m_lineStyle = other.m_lineStyle;
    m_newLayer = other.m_newLayer;
    m_shape = other.m_shape;
    m_budget = other.m_budget;
    if (m_budget && other.m_charged > 0) {
        if (m_budget->reserve(other.m_charged)) {
            m_charged = other.m_charged;
        } else {
            MemoryBudget* budget = m_budget;
            *this = Drawing();
            m_budget = budget;
        }
    }
    return *this;
}

Drawing::~Drawing()
{
    release();
}

void Drawing::release()
{
    if (m_budget && m_charged > 0)
        m_budget->release(m_charged);
    m_charged = 0;
}

void Drawing::chargeTo(MemoryBudget* budget)
{
    if (budget == m_budget)
        return;
    release();
    m_budget = budget;
    const std::size_t held = m_data.edges.size() * sizeof(ShapeEdge);
    if (m_budget && held > 0 && m_budget->reserve(held))
        m_charged = held;
}

bool Drawing::roomForEdge()
{
    if (!m_budget)
        return true;
    const std::size_t needed = (m_data.edges.size() + 1) * sizeof(ShapeEdge);
    if (needed <= m_charged)
        return true;
    const std::size_t step = std::max(ChargeStep, m_charged);
    if (!m_budget->reserve(step))
        return false;
    m_charged += step;
    return true;
}

void Drawing::clear()
{
    MemoryBudget* budget = m_budget;
    *this = Drawing();
    m_budget = budget;
}

StyleLayer& Drawing::layer()
{
    if (m_data.layers.empty())
        m_data.layers.emplace_back();
    return m_data.layers.back();
}

void Drawing::lineStyle(std::optional<LineStyle> style)
{
    m_lineStyle = std::move(style);
    m_shape.reset();
    if (!m_lineStyle) {
        m_line = 0;
        return;
    }
    // A line style of its own in the layer of the open fill, so that the fill stays whole.
    if (m_fill == 0 && m_newLayer) {
        m_data.layers.emplace_back();
        m_newLayer = false;
    }
    layer().lines.push_back(*m_lineStyle);
    m_line = std::uint32_t(layer().lines.size());
}

void Drawing::lineFill(const FillStyle& fill)
{
    if (!m_lineStyle)
        return;
    LineStyle style = *m_lineStyle;
    style.hasFill = true;
    style.fill = fill;
    lineStyle(style);
}

void Drawing::beginFill(const FillStyle& style)
{
    endFill();
    m_shape.reset();
    // Each fill starts a layer: later fills draw over earlier ones, as they do in the reference.
    m_data.layers.emplace_back();
    m_data.layers.back().fills.push_back(style);
    m_fill = 1;
    m_line = 0;
    if (m_lineStyle) {
        m_data.layers.back().lines.push_back(*m_lineStyle);
        m_line = 1;
    }
    m_fillStart = m_pen;
    m_newLayer = false;
}

void Drawing::endFill()
{
    if (m_fill == 0)
        return;
    // An open outline is closed with a straight edge, drawn with the line in force.
    if (m_pen != m_fillStart)
        addEdge({}, m_fillStart, false);
    m_fill = 0;
    m_newLayer = true;
    m_shape.reset();
}

void Drawing::moveTo(QPointF point)
{
    // Inside a fill, moving the pen closes the outline drawn so far.
    if (m_fill != 0 && m_pen != m_fillStart)
        addEdge({}, m_fillStart, false);
    m_pen = point;
    m_fillStart = point;
}

void Drawing::lineTo(QPointF point)
{
    addEdge({}, point, false);
}

void Drawing::curveTo(QPointF control, QPointF point)
{
    addEdge(control, point, true);
}

void Drawing::addEdge(QPointF control, QPointF to, bool curved)
{
    if ((m_fill != 0 || m_line != 0) && roomForEdge()) {
        ShapeEdge edge;
        edge.from = m_pen;
        edge.control = control;
        edge.to = to;
        edge.curved = curved;
        edge.layer = std::uint32_t(m_data.layers.size() - 1);
        edge.fill0 = m_fill;
        edge.line = m_line;
        m_data.edges.push_back(edge);
        m_shape.reset();
    }
    m_pen = to;
}

QRectF Drawing::bounds() const
{
    if (m_data.edges.empty())
        return {};
    double xMin = std::numeric_limits<double>::max(), yMin = xMin;
    double xMax = std::numeric_limits<double>::lowest(), yMax = xMax;
    for (const ShapeEdge& edge : m_data.edges) {
        // Half the line's width around the edge; a curve stays inside its control triangle.
        double pad = 0;
        if (edge.line > 0 && edge.layer < m_data.layers.size() && edge.line <= m_data.layers[edge.layer].lines.size())
            pad = m_data.layers[edge.layer].lines[edge.line - 1].width / 2.0;
        for (const QPointF& p : {edge.from, edge.to, edge.curved ? edge.control : edge.to}) {
            xMin = std::min(xMin, p.x() - pad);
            yMin = std::min(yMin, p.y() - pad);
            xMax = std::max(xMax, p.x() + pad);
            yMax = std::max(yMax, p.y() + pad);
        }
    }
    return QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax));
}

std::shared_ptr<const ShapeDef> Drawing::shape() const
{
    if (m_data.edges.empty())
        return nullptr;
    const std::lock_guard lock(m_shapeMutex);
    if (!m_shape) {
        const QRectF box = bounds();
        const TwipsRect rect{std::int32_t(std::floor(box.left())), std::int32_t(std::ceil(box.right())),
            std::int32_t(std::floor(box.top())), std::int32_t(std::ceil(box.bottom()))};
        ShapeData data = m_data;
        // A fill still open is drawn closed, with the line in force, as the reference shows it.
        if (m_fill != 0 && m_pen != m_fillStart) {
            ShapeEdge closing;
            closing.from = m_pen;
            closing.to = m_fillStart;
            closing.layer = std::uint32_t(data.layers.size() - 1);
            closing.fill0 = m_fill;
            closing.line = m_line;
            data.edges.push_back(closing);
        }
        m_shape = std::make_shared<ShapeDef>(rect, rect, std::move(data), false);
    }
    return m_shape;
}

} // namespace velumo::engine
