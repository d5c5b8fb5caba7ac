#include "engine/shape/MorphShapeDef.h"

#include "engine/shape/ShapePainter.h"

#include <new>

namespace velumo::engine {

MorphShapeDef::MorphShapeDef(
    TwipsRect startBounds, TwipsRect endBounds, MorphStylePair styles, MorphRecords records, std::size_t edgeCount)
    : m_startBounds(startBounds)
    , m_endBounds(endBounds)
    , m_styles(std::move(styles))
    , m_records(std::move(records))
    , m_edgeCount(edgeCount)
{
}

bool MorphShapeDef::chargeTo(MemoryBudget& budget)
{
    // Each cached ratio holds up to two path elements per edge side and line.
    const std::size_t perFrame = m_edgeCount * 6 * sizeof(QPainterPath::Element);
    const std::size_t bytes = sizeof(*this) + m_records.heldBytes() + MaxCachedRatios * perFrame;
    return m_charge.reserve(budget, bytes);
}

QRectF MorphShapeDef::boundsAt(std::uint16_t ratio) const
{
    const double t = ratio / 65535.0;
    const QRectF a = m_startBounds.toQRectF();
    const QRectF b = m_endBounds.toQRectF();
    return QRectF(
        a.topLeft() + (b.topLeft() - a.topLeft()) * t, a.bottomRight() + (b.bottomRight() - a.bottomRight()) * t);
}

std::shared_ptr<const MorphShapeDef::Frame> MorphShapeDef::frameAt(std::uint16_t ratio) const
{
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
            if ((*it)->ratio == ratio) {
                m_frames.splice(m_frames.begin(), m_frames, it);
                return m_frames.front();
            }
        }
    }
    // Built outside the lock; two threads asking for one new ratio at once build it twice.
    std::shared_ptr<Frame> frame;
    try {
        const Result<MorphRecords::Edges> edges = m_records.read();
        if (!edges.ok())
            return nullptr; // read at load: only a machine out of memory fails here
        frame = std::make_shared<Frame>();
        const double t = ratio / 65535.0;
        frame->ratio = ratio;
        frame->styles.push_back(interpolateStyles(m_styles, t));
        frame->geometry = ShapeGeometry::build(frame->styles, interpolateEdges(edges->start, edges->end, t));
        frame->geometry.prepareForThreads();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::lock_guard lock(m_mutex);
    m_frames.push_front(frame);
    if (m_frames.size() > MaxCachedRatios)
        m_frames.pop_back();
    return frame;
}

void MorphShapeDef::draw(RenderContext& context, const DrawParams& params) const
{
    if (const auto frame = frameAt(params.ratio))
        ShapePainter::paint(context, params, frame->styles, frame->geometry);
}

bool MorphShapeDef::hitTest(QPointF point, const DrawParams& params) const
{
    const auto frame = frameAt(params.ratio);
    return frame && ShapePainter::hitTest(point, frame->styles, frame->geometry);
}

QPainterPath MorphShapeDef::clipPath(const DrawParams& params) const
{
    const auto frame = frameAt(params.ratio);
    return frame ? ShapePainter::fillArea(frame->geometry) : QPainterPath();
}

} // namespace velumo::engine
