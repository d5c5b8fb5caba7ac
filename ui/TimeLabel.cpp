#include "ui/TimeLabel.h"

#include <QMouseEvent>

#include <algorithm>

namespace velumo {

TimeLabel::TimeLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextColor(m_color);
}

void TimeLabel::setTextColor(const QColor& color)
{
    m_color = color;
    // A widget's own sheet wins over the application's, whatever the window skin says.
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(color.name()));
}

void TimeLabel::setClearLeft(int x)
{
    if (x == m_clearLeft)
        return;
    m_clearLeft = x;
    update();
}

bool TimeLabel::textFits() const
{
    const QRect area = contentsRect();
    return fontMetrics().horizontalAdvance(text()) <= area.x() + area.width() - std::max(m_clearLeft, area.x());
}

void TimeLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TimeLabel::paintEvent(QPaintEvent* event)
{
    if (textFits())
        QLabel::paintEvent(event);
}

} // namespace velumo
