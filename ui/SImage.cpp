#include "ui/SImage.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

namespace velumo {

TSuperImage::TSuperImage(QWidget* parent)
    : TImageControl(parent)
{
}

QPixmap TSuperImage::keyed(const QPixmap& picture) const
{
    if (!m_transparent || picture.isNull())
        return picture;
    const QImage image = picture.toImage();
    const QRgb key = image.pixel(0, image.height() - 1);
    QPixmap result = picture;
    result.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    return result;
}

void TSuperImage::setPicNormal(const QPixmap& picture)
{
    m_picNormal = picture;
    setFixedSize(picture.size());
    if (m_shown == Shown::Normal)
        showPicture(Shown::Normal);
}

void TSuperImage::setPicHover(const QPixmap& picture)
{
    m_picHover = picture;
}

void TSuperImage::setPicDown(const QPixmap& picture)
{
    m_picDown = picture;
}

void TSuperImage::ShowNormal()
{
    showPicture(Shown::Normal);
}

void TSuperImage::setTransparent(bool transparent)
{
    m_transparent = transparent;
    showPicture(m_shown);
}

void TSuperImage::showPicture(Shown which)
{
    m_shown = which;
    const QPixmap& picture = which == Shown::Normal ? m_picNormal : which == Shown::Hover ? m_picHover : m_picDown;
    m_onScreen = keyed(picture);
    update();
}

void TSuperImage::paintEvent(QPaintEvent*)
{
    if (m_onScreen.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_onScreen);
}

void TSuperImage::pointerEntered()
{
    m_state = m_mDown ? 3 : 2;
    showPicture(m_mDown ? Shown::Down : Shown::Hover);
}

void TSuperImage::pointerLeft()
{
    m_state = 1;
    showPicture(Shown::Normal);
}

void TSuperImage::mousePressEvent(QMouseEvent* event)
{
    emit OnMouseDown(event->button(), event->position().toPoint());
    m_mDown = true;
    m_enter = true;
    m_state = 3;
    showPicture(Shown::Down);
}

void TSuperImage::mouseMoveEvent(QMouseEvent* event)
{
    emit OnMouseMove(event->buttons(), event->position().toPoint());
    if (!m_mDown)
        return;
    // The owner may have moved the knob under the cursor; judge by where it is now.
    followPointer(mapFromGlobal(event->globalPosition().toPoint()));
}

void TSuperImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (!rect().contains(mapFromGlobal(event->globalPosition().toPoint())))
        markLeft();
    emit OnMouseUp(event->button(), event->position().toPoint());
    m_mDown = false;
    if (m_enter) {
        m_state = 2;
        showPicture(Shown::Hover);
    }
}

} // namespace velumo
