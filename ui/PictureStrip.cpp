#include "ui/PictureStrip.h"

#include <QPainter>

namespace velumo {

QRect stripFrameRect(QSize stripSize, int frameCount, int frame)
{
    if (frameCount <= 0 || frame < 1 || frame > frameCount)
        return {};
    const int frameWidth = stripSize.width() / frameCount;
    return QRect((frame - 1) * frameWidth, 0, frameWidth, stripSize.height());
}

void drawStripFrame(QPainter& painter, const QRect& target, const QPixmap& strip, int frameCount, int frame)
{
    const QRect source = stripFrameRect(strip.size(), frameCount, frame);
    if (source.isEmpty() || target.isEmpty())
        return;
    painter.drawPixmap(target, strip, source);
}

} // namespace velumo
