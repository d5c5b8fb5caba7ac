#include "engine/shape/VisiblePath.h"

#include <QPaintDevice>
#include <QPainter>

namespace velumo::engine {

namespace {

// Device pixels beyond which a path is cut; no screen is this large.
constexpr double HugeDeviceSize = 1 << 15;
constexpr double MarginPixels = 64;

} // namespace

bool VisiblePath::isHuge(const QPainter& painter, const QRectF& bounds)
{
    const QRectF device = painter.worldTransform().mapRect(bounds);
    return device.width() > HugeDeviceSize || device.height() > HugeDeviceSize;
}

QRectF VisiblePath::visibleArea(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    const QRectF pixels = device ? QRectF(0, 0, device->width(), device->height()) : QRectF(0, 0, 4096, 4096);
    bool invertible = false;
    const QTransform inverse = painter.worldTransform().inverted(&invertible);
    if (!invertible)
        return {};
    return inverse.mapRect(pixels.adjusted(-MarginPixels, -MarginPixels, MarginPixels, MarginPixels));
}

void VisiblePath::nudgeForAliasing(QPainter& painter)
{
    painter.setWorldTransform(painter.worldTransform() * QTransform::fromTranslate(-AliasedNudge, -AliasedNudge));
}

QPainterPath VisiblePath::forFill(const QPainter& painter, const QPainterPath& path)
{
    if (!isHuge(painter, path.controlPointRect()))
        return path;
    const QRectF area = visibleArea(painter);
    if (area.isEmpty())
        return {};
    QPainterPath clip;
    clip.addRect(area);
    return path.intersected(clip);
}

} // namespace velumo::engine
