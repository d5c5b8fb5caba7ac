#include "engine/shape/ShapeDef.h"

#include "engine/shape/ShapePainter.h"

#include <new>

namespace velumo::engine {

ShapeDef::ShapeDef(TwipsRect bounds, TwipsRect edgeBounds, ShapeSource source, std::size_t edgeCount, bool windingFill)
    : m_bounds(bounds)
    , m_edgeBounds(edgeBounds)
    , m_source(std::move(source))
    , m_windingFill(windingFill)
    , m_drawCost(1 + edgeCount)
{
}

ShapeDef::ShapeDef(TwipsRect bounds, TwipsRect edgeBounds, ShapeData data, bool windingFill)
    : ShapeDef(bounds, edgeBounds, ShapeSource(), data.edges.size(), windingFill)
{
    m_source = ShapeSource::fromData(std::move(data));
}

ShapeDef::~ShapeDef()
{
    if (m_budget)
        m_budget->forgetReclaimable(this);
}

bool ShapeDef::chargeTo(MemoryBudget& budget)
{
    if (!m_charge.reserve(budget, sizeof(*this) + m_source.heldBytes()))
        return false;
    m_budget = &budget;
    return true;
}

std::shared_ptr<const BuiltShape> ShapeDef::built() const
{
    std::unique_lock lock(m_mutex);
    if (m_built) {
        // Paths just built stand first in the budget's order already; later uses are marked.
        if (!m_used.load(std::memory_order_relaxed))
            m_used.store(true, std::memory_order_relaxed);
        return m_built;
    }
    if (m_failed)
        return nullptr;
    std::shared_ptr<const BuiltShape> made;
    try {
        Result<ShapeData> data = m_source.read();
        if (!data.ok()) {
            // The records were read at load; only a machine out of memory fails here.
            m_failed = true;
            return nullptr;
        }
        made = std::make_shared<const BuiltShape>(std::move(*data), m_windingFill);
    } catch (const std::bad_alloc&) {
        return nullptr; // tried again at the next drawing
    }
    const std::size_t bytes = made->heldBytes();
    if (m_budget) {
        if (!m_builtCharge.reserve(*m_budget, bytes)) {
            m_budget->reclaimFor(bytes);
            if (!m_builtCharge.reserve(*m_budget, bytes))
                return nullptr;
        }
    }
    m_built = made;
    lock.unlock();
    if (m_budget)
        m_budget->noteReclaimable(const_cast<ShapeDef*>(this), bytes);
    return made;
}

bool ShapeDef::isBuilt() const
{
    std::lock_guard lock(m_mutex);
    return m_built != nullptr;
}

std::size_t ShapeDef::reclaim()
{
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock() || !m_built)
        return 0;
    // Drawing threads still holding the paths keep them until they are done.
    const std::size_t bytes = m_built->heldBytes();
    m_built.reset();
    m_builtCharge.release();
    return bytes;
}

bool ShapeDef::takeRecentUse()
{
    return m_used.exchange(false, std::memory_order_relaxed);
}

void ShapeDef::draw(RenderContext& context, const DrawParams& params) const
{
    if (const auto shape = built())
        ShapePainter::paint(context, params, shape->styles(), shape->geometry());
}

bool ShapeDef::hitTest(QPointF point, const DrawParams&) const
{
    if (!m_bounds.toQRectF().contains(point))
        return false;
    const auto shape = built();
    return shape && ShapePainter::hitTest(point, shape->styles(), shape->geometry());
}

QPainterPath ShapeDef::clipPath(const DrawParams&) const
{
    const auto shape = built();
    return shape ? shape->clip() : QPainterPath();
}

} // namespace velumo::engine
