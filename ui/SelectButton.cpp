#include "ui/SelectButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace velumo {

namespace {

constexpr int CapWidth = 4;
constexpr int MiddleWidth = 2;

} // namespace

TSelectBtn::TSelectBtn(QWidget* parent)
    : TImageControl(parent)
{
}

void TSelectBtn::setBkPic(const QPixmap& strip)
{
    m_bkPic = strip;
    setFixedHeight(strip.height());
    update();
}

void TSelectBtn::setChecked(bool checked)
{
    m_checked = checked;
    m_state = checked ? 3 : 1;
    update();
}

void TSelectBtn::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TSelectBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_state == 1 || m_bkPic.isNull()) {
        painter.fillRect(rect(), Qt::white);
    } else {
        const int frameWidth = m_bkPic.width() / 2;
        const int x0 = (m_state - 2) * frameWidth;
        const int h = height();
        const int w = width();
        painter.drawPixmap(QRect(0, 0, CapWidth, h), m_bkPic, QRect(x0, 0, CapWidth, h));
        painter.drawPixmap(QRect(CapWidth, 0, w - 2 * CapWidth, h), m_bkPic, QRect(x0 + CapWidth, 0, MiddleWidth, h));
        painter.drawPixmap(
            QRect(w - CapWidth, 0, CapWidth, h), m_bkPic, QRect(x0 + CapWidth + MiddleWidth, 0, CapWidth, h));
    }
    if (!m_caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(m_caption);
        const int textHeight = metrics.height();
        painter.drawText((width() - textWidth) / 2, (height() - textHeight) / 2 + metrics.ascent(), m_caption);
    }
}

void TSelectBtn::pointerEntered()
{
    if (!m_checked) {
        m_state = 2;
        update();
    }
}

void TSelectBtn::pointerLeft()
{
    if (!m_checked) {
        m_state = 1;
        update();
    }
}

void TSelectBtn::mousePressEvent(QMouseEvent*)
{
    m_held = true;
    m_enter = true;
    m_state = 3;
    update();
}

void TSelectBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (m_held)
        followPointer(event->position().toPoint());
}

void TSelectBtn::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const bool inside = rect().contains(pos);
    if (!inside)
        markLeft();
    m_held = false;
    if (inside && event->button() == Qt::LeftButton)
        emit OnClick();
    emit OnMouseUp(event->button(), pos);
    if (m_enter) {
        m_state = 3;
        m_checked = true;
        update();
    }
}

} // namespace velumo
