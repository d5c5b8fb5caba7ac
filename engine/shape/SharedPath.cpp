#include "engine/shape/SharedPath.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace velumo::engine {

void prepareSharedPath(const QPainterPath& path)
{
    if (path.isEmpty())
        return;
    (void)path.controlPointRect();
    (void)path.boundingRect();
    // Filling converts the path to its vector form, which the path keeps; one pixel is enough.
    thread_local QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&pixel);
    painter.fillPath(path, Qt::black);
}

} // namespace velumo::engine
