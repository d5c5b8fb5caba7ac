#pragma once

#include <QPainterPath>

class QPainter;

namespace velumo::engine {

// Paths far larger than the device cost the rasteriser time in proportion to their device size,
// not to what shows. Such a path is cut down to the visible area (plus a margin) first.
class VisiblePath {
public:
    // The path to fill: `path` itself when it is of a reasonable device size.
    static QPainterPath forFill(const QPainter& painter, const QPainterPath& path);
    // Whether a path of these local bounds needs cutting before it is drawn.
    static bool isHuge(const QPainter& painter, const QRectF& bounds);
    // The local rectangle the device shows, with a margin.
    static QRectF visibleArea(const QPainter& painter);
};

} // namespace velumo::engine
