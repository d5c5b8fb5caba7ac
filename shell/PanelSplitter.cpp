#include "shell/PanelSplitter.h"

#include <QMouseEvent>
#include <QPainter>

namespace velumo {

PanelSplitter::PanelSplitter(QWidget* panel, PanelSide side, QWidget* parent)
    : QWidget(parent)
    , m_panel(panel)
    , m_side(side)
{
    if (m_side == PanelSide::Right) {
        setFixedWidth(3);
        setCursor(Qt::SplitHCursor);
    } else {
        setFixedHeight(3);
        setCursor(Qt::SplitVCursor);
    }
}

int PanelSplitter::requestedSize(int delta) const
{
    // Dragging toward the panel shrinks it.
    const int current = m_side == PanelSide::Right ? m_panel->width() : m_panel->height();
    const int wanted = current - delta;
    if (wanted < kMinimumPanelSize)
        return -1;
    // The play area lies before the splitter in its parent and keeps the same minimum; a panel
    // allowed past it would push the window itself wider or taller than the user made it.
    if (parentWidget()) {
        const int before = (m_side == PanelSide::Right ? x() : y()) + delta;
        if (delta < 0 && before < kMinimumPanelSize)
            return -1;
    }
    return wanted;
}

bool PanelSplitter::dragBy(int delta)
{
    const int size = requestedSize(delta);
    if (size < 0)
        return false;
    if (m_side == PanelSide::Right)
        m_panel->setFixedWidth(size);
    else
        m_panel->setFixedHeight(size);
    return true;
}

void PanelSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    const QPoint global = event->globalPosition().toPoint();
    m_lastPos = m_side == PanelSide::Right ? global.x() : global.y();
}

void PanelSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint global = event->globalPosition().toPoint();
    const int pos = m_side == PanelSide::Right ? global.x() : global.y();
    if (dragBy(pos - m_lastPos))
        m_lastPos = pos;
}

void PanelSplitter::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void PanelSplitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window().color().darker(110));
}

} // namespace velumo
