#include "ui/TimeLabel.h"

#include <QMouseEvent>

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

bool TimeLabel::textFits() const
{
    return fontMetrics().horizontalAdvance(text()) <= contentsRect().width();
}

void TimeLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && textFits() && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TimeLabel::paintEvent(QPaintEvent* event)
{
    if (textFits())
        QLabel::paintEvent(event);
}

} // namespace velumo
