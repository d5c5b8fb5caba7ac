// SpriteTimeline: the pointer in a clip's coordinates, and dragging the clip.
#include "engine/avm1/SpriteTimeline.h"

#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/core/InstanceGeometry.h"
#include "engine/core/Player.h"
#include "engine/core/SpriteInstance.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {

constexpr double kTwips = 20.0;

} // namespace

std::optional<std::pair<double, double>> SpriteTimeline::mouse() const
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    const std::optional<QPointF> pointer = player ? player->mousePosition() : std::nullopt;
    if (!self || !pointer)
        return std::nullopt;
    bool invertible = false;
    const QTransform fromStage = stageTransform(*self).inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    // In whole twips, as localToGlobal's results are.
    const QPointF local = fromStage.map(*pointer);
    return std::pair{std::round(local.x()) / kTwips, std::round(local.y()) / kTwips};
}

void SpriteTimeline::startDrag(bool lockCenter, std::optional<Bounds> bounds)
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    if (!self || !player)
        return;
    std::optional<QRectF> box;
    if (bounds)
        box = QRectF(QPointF(bounds->xMin * kTwips, bounds->yMin * kTwips),
            QPointF(bounds->xMax * kTwips, bounds->yMax * kTwips));
    player->startDrag(*self, lockCenter, box);
    m_host.displayChanged();
}

void SpriteTimeline::stopDrag()
{
    if (Player* player = m_host.player())
        player->stopDrag();
}

std::string SpriteTimeline::dropTarget()
{
    SpriteInstance* self = sprite();
    Player* player = m_host.player();
    if (!self || !player || player->dragged() != self)
        return {};
    SpriteInstance* under = player->dropTarget();
    if (!under)
        return {};
    return m_host.interpreter().targetPath(*m_host.timelineFor(*under), true);
}

} // namespace velumo::engine::avm1
