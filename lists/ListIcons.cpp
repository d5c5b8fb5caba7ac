#include "lists/ListIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace velumo {

namespace {

QPixmap kindIcon(const QColor& fill, const QString& letter, bool window)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (window) {
        // A small program window: the projector carries its own player.
        p.setPen(QColor(70, 70, 70));
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(QRectF(0.5, 1.5, 15, 13));
        p.fillRect(QRectF(1, 2, 14, 3), QColor(60, 110, 190));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(4, 6, 8, 8), 2, 2);
    } else {
        p.setPen(fill.darker(140));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    }
    QFont font = p.font();
    font.setPixelSize(window ? 8 : 12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(window ? QRect(4, 6, 8, 8) : QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pixmap;
}

} // namespace

const QList<QIcon>& fileViewImages()
{
    static const QList<QIcon> images{
        QIcon(kindIcon(QColor(200, 40, 40), QStringLiteral("f"), true)),
        QIcon(kindIcon(QColor(200, 40, 40), QStringLiteral("f"), false)),
        QIcon(kindIcon(QColor(40, 110, 200), QStringLiteral("v"), false)),
    };
    return images;
}

QPixmap listButtonIcon(ListButtonIcon which)
{
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 60, 60);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(ink);
    switch (which) {
    case ListButtonIcon::Close:
        p.drawLine(QPointF(3, 3), QPointF(10, 10));
        p.drawLine(QPointF(10, 3), QPointF(3, 10));
        break;
    case ListButtonIcon::Up:
        p.drawPolygon(QPolygonF({QPointF(6.5, 3), QPointF(11, 9), QPointF(2, 9)}));
        break;
    case ListButtonIcon::Down:
        p.drawPolygon(QPolygonF({QPointF(6.5, 10), QPointF(11, 4), QPointF(2, 4)}));
        break;
    case ListButtonIcon::Remove:
        p.drawLine(QPointF(3, 6.5), QPointF(10, 6.5));
        break;
    case ListButtonIcon::SaveAs:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 2.5, 8, 8));
        p.fillRect(QRectF(4.5, 2.5, 4, 3), ink);
        break;
    }
    return pixmap;
}

QIcon checkMarkIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3.5, 8.5), QPointF(6.5, 11.5), QPointF(12.5, 4.5)}));
    return QIcon(pixmap);
}

QPixmap listButtonStrip()
{
    QPixmap strip(39, 13);
    strip.fill(QColor(240, 240, 240));
    QPainter p(&strip);
    p.fillRect(QRect(13, 0, 13, 13), QColor(198, 214, 239));
    p.setPen(QColor(49, 106, 197));
    p.drawRect(QRect(13, 0, 12, 12));
    p.fillRect(QRect(26, 0, 13, 13), QColor(160, 188, 230));
    p.drawRect(QRect(26, 0, 12, 12));
    return strip;
}

} // namespace velumo
