#include "ui/ToolbarIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace velumo {

namespace {

constexpr int IconSize = 16;

QPolygonF triangle(qreal left, qreal right, qreal top, qreal bottom)
{
    // Points right when left < right, left otherwise.
    return QPolygonF({QPointF(left, top), QPointF(right, (top + bottom) / 2), QPointF(left, bottom)});
}

void drawIcon(QPainter& p, ToolbarIcon icon)
{
    const QColor ink(0x24, 0x34, 0x48);
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    switch (icon) {
    case ToolbarIcon::Play:
        p.drawPolygon(triangle(4.5, 13, 2.5, 13.5));
        break;
    case ToolbarIcon::Pause:
        p.drawRoundedRect(QRectF(3.5, 3, 3.5, 10), 0.8, 0.8);
        p.drawRoundedRect(QRectF(9, 3, 3.5, 10), 0.8, 0.8);
        break;
    case ToolbarIcon::Stop:
        p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1, 1);
        break;
    case ToolbarIcon::PreviousFile:
        p.drawRect(QRectF(2.5, 3.5, 2, 9));
        p.drawPolygon(triangle(9, 4.5, 3.5, 12.5));
        p.drawPolygon(triangle(13.5, 9, 3.5, 12.5));
        break;
    case ToolbarIcon::Rewind:
        p.drawPolygon(triangle(8, 2.5, 3.5, 12.5));
        p.drawPolygon(triangle(13.5, 8, 3.5, 12.5));
        break;
    case ToolbarIcon::FastForward:
        p.drawPolygon(triangle(2.5, 8, 3.5, 12.5));
        p.drawPolygon(triangle(8, 13.5, 3.5, 12.5));
        break;
    case ToolbarIcon::NextFile:
        p.drawPolygon(triangle(2.5, 7, 3.5, 12.5));
        p.drawPolygon(triangle(7, 11.5, 3.5, 12.5));
        p.drawRect(QRectF(11.5, 3.5, 2, 9));
        break;
    case ToolbarIcon::OpenFile: {
        // An opened folder with an arrow out of it.
        p.setBrush(QColor(0xe8, 0xb8, 0x3c));
        p.setPen(QPen(QColor(0x8a, 0x62, 0x12), 1));
        QPainterPath back;
        back.moveTo(1.5, 13.5);
        back.lineTo(1.5, 4.5);
        back.lineTo(5.5, 4.5);
        back.lineTo(6.5, 5.5);
        back.lineTo(12.5, 5.5);
        back.lineTo(12.5, 13.5);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(0xf6, 0xd6, 0x72));
        p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(4, 8.5), QPointF(15, 8.5), QPointF(12.5, 13.5)}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x7a, 0x2e));
        p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(14, 4), QPointF(10, 7)}));
        break;
    }
    case ToolbarIcon::Capture: {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0x5b, 0x6b, 0x7d));
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
        p.drawRect(QRectF(5.5, 2.5, 5, 2));
        p.setBrush(QColor(0xcf, 0xe4, 0xf8));
        p.drawEllipse(QPointF(8, 9), 2.8, 2.8);
        break;
    }
    case ToolbarIcon::ShowList:
        for (int row = 0; row < 4; ++row) {
            p.drawRect(QRectF(2, 3 + row * 3, 2, 2));
            p.drawRect(QRectF(5.5, 3 + row * 3, 8.5, 2));
        }
        break;
    case ToolbarIcon::SwapList:
        p.drawRect(QRectF(2, 4, 8, 2));
        p.drawPolygon(QPolygonF({QPointF(10, 1.5), QPointF(14, 5), QPointF(10, 8.5)}));
        p.drawRect(QRectF(6, 10, 8, 2));
        p.drawPolygon(QPolygonF({QPointF(6, 7.5), QPointF(2, 11), QPointF(6, 14.5)}));
        break;
    case ToolbarIcon::Explorer: {
        // A folder tree: a root folder with two entries hanging from it.
        p.setPen(QPen(ink, 1));
        p.drawLine(QPointF(4.5, 6), QPointF(4.5, 12.5));
        p.drawLine(QPointF(4.5, 9.5), QPointF(8, 9.5));
        p.drawLine(QPointF(4.5, 12.5), QPointF(8, 12.5));
        p.setBrush(QColor(0xe8, 0xb8, 0x3c));
        p.setPen(QPen(QColor(0x8a, 0x62, 0x12), 1));
        p.drawRect(QRectF(1.5, 1.5, 7, 4.5));
        p.drawRect(QRectF(8.5, 8, 6, 3));
        p.drawRect(QRectF(8.5, 11.5, 6, 3));
        break;
    }
    case ToolbarIcon::LockToolBar: {
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
        p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
        p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc9, 0x9a, 0x1e));
        p.drawRoundedRect(QRectF(3, 7, 10, 7.5), 1.2, 1.2);
        p.setBrush(ink);
        p.drawRect(QRectF(7.3, 9.2, 1.4, 3));
        break;
    }
    }
}

} // namespace

QPixmap toolbarIcon(ToolbarIcon icon)
{
    QImage image(IconSize, IconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawIcon(painter, icon);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace velumo
