#include "ui/ImageControl.h"

namespace velumo {

TImageControl::TImageControl(QWidget* parent)
    : QWidget(parent)
{
}

void TImageControl::setHint(const QString& hint)
{
    m_hint = hint;
    updateToolTip();
}

void TImageControl::setShowHint(bool show)
{
    m_showHint = show;
    updateToolTip();
}

void TImageControl::updateToolTip()
{
    setToolTip(m_showHint ? m_hint : QString());
}

void TImageControl::markEntered()
{
    if (m_enter)
        return;
    m_enter = true;
    pointerEntered();
}

void TImageControl::markLeft()
{
    if (!m_enter)
        return;
    m_enter = false;
    pointerLeft();
}

void TImageControl::followPointer(const QPoint& local)
{
    if (rect().contains(local))
        markEntered();
    else
        markLeft();
}

void TImageControl::enterEvent(QEnterEvent*)
{
    markEntered();
}

void TImageControl::leaveEvent(QEvent*)
{
    markLeft();
}

} // namespace velumo
