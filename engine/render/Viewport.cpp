#include "engine/render/Viewport.h"

#include <algorithm>

namespace velumo::engine {

void Viewport::zoom(int factor)
{
    if (factor <= 0 || m_stage.isEmpty()) {
        m_view = m_stage;
        return;
    }
    const double scale = factor / 100.0;
    const QPointF centre = m_view.center();
    QSizeF size = m_view.size() * scale;
    // Never narrower than one pixel of stage, never wider than a large multiple of the stage.
    size = size.expandedTo(QSizeF(TwipsPerPixel, TwipsPerPixel)).boundedTo(m_stage.size() * 64);
    m_view = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

QTransform Viewport::stageToOutput() const
{
    if (m_view.isEmpty() || m_output.isEmpty())
        return QTransform::fromScale(1 / TwipsPerPixel, 1 / TwipsPerPixel);
    const double scale = std::min(m_output.width() / m_view.width(), m_output.height() / m_view.height());
    const double offsetX = (m_output.width() - m_view.width() * scale) / 2;
    const double offsetY = (m_output.height() - m_view.height() * scale) / 2;
    return QTransform(scale, 0, 0, scale, offsetX - m_view.left() * scale, offsetY - m_view.top() * scale);
}

QPointF Viewport::outputToStage(QPointF point) const
{
    return stageToOutput().inverted().map(point);
}

} // namespace velumo::engine
